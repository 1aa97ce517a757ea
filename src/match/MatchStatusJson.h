#pragma once

#include "engine/math/Vector.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

// The state of an online match one device hands its peer after a reconnect, written from the
// receiver's side: its turn, its group, the potted balls and where the others rest.
class MatchStatusJson {
public:
    bool oQ = false;
    bool fP = false;
    bool fS = false;
    bool fT = false;
    bool tO = false;
    bool mIT = false;
    int bT = 0;
    std::vector<int> pB;
    int bC = 0;
    std::vector<int> bPI;
    std::vector<engine::Vec3> bP;

    MatchStatusJson() = default;
    // `ballPositions` in the order the sender added them (ascending id).
    MatchStatusJson(bool otherQueue, bool firstPlayer, bool firstShot, bool firstTime, bool tableOpen, bool moveInTable,
                    int ballType, std::vector<int> potedBalls,
                    const std::vector<std::pair<int, engine::Vec3>>& ballPositions);

    bool otherQueue() const { return oQ; }
    bool firstPlayer() const { return fP; }
    bool firstShot() const { return fS; }
    bool firstTime() const { return fT; }
    bool tableOpen() const { return tO; }
    bool moveInTable() const { return mIT; }
    int ballType() const { return bT; }
    const std::vector<int>& potedBall() const { return pB; }
    int ballsCount() const { return bC; }
    const std::vector<int>& ballPositionID() const { return bPI; }
    const std::vector<engine::Vec3>& ballPositions() const { return bP; }

    // The receiver's group for a sender's group: an open table stays open, a side's group flips.
    static int OtherSideGroup(int senderGroup) { return senderGroup == 0 ? 0 : senderGroup == 1 ? -1 : 1; }

    std::string ToJson() const;
    // Null for a text that is not a record; `bC` is held to the lists it counts.
    static std::optional<MatchStatusJson> Parse(const std::string& text);
};
