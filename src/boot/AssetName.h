#pragma once

// Sprite names shared by the screens.
class AssetName {
public:
    static constexpr const char* COINSPRITE = "coin";
    static constexpr const char* CASHSPRITE = "cash";
    static constexpr const char* GPGSSPRITE = "games_controller";
    static constexpr const char* GAMECENTERSPRITE = "gamecenter_icon";
};
