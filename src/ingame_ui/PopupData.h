/*
 * Carries what a popup shows as plain values: texts, three optional button records and an options
 * object whose class tells the kind of popup. Constructors take strings and shared pointers by
 * value and move them into place, so a caller can pass temporaries or keep its own copies. Nothing
 * is checked here; a null pointer is stored as it is.
 */
#pragma once

#include "ingame_ui/PopupButtonData.h"

#include <memory>
#include <string>
#include <utility>

class CueData;

namespace Korvane::UI::Popup {

class PopupStorePack;

// The content of one popup and one entry of the view's history. The view reads the class of
// `Options` to pick its extra panels, most derived first.
class PopupData {
public:
    class BaseOptions {
    public:
        BaseOptions(bool titleWithBackground, bool alternativeCloseButton, ButtonDataPtr backgroundReaction,
                    std::string emojiPack)
            : TitleWithBackground(titleWithBackground), AlternativeCloseButton(alternativeCloseButton),
              BackgroundReaction(std::move(backgroundReaction)), EmojiPack(std::move(emojiPack)) {}
        // Besides letting derived options be deleted through a base pointer, this makes the class
        // polymorphic, which a dynamic cast to the derived options needs.
        virtual ~BaseOptions() = default;

        bool TitleWithBackground;
        bool AlternativeCloseButton;
        ButtonDataPtr BackgroundReaction;
        std::string EmojiPack;
    };

    class StarOptions : public BaseOptions {
    public:
        StarOptions(bool titleWithBackground, bool alternativeCloseButton, ButtonDataPtr backgroundReaction,
                    std::string emojiPack, int stars, bool levelPrecision, int level)
            : BaseOptions(titleWithBackground, alternativeCloseButton, std::move(backgroundReaction),
                          std::move(emojiPack)),
              Stars(stars), LevelPrecision(levelPrecision), Level(level) {}

        int Stars;
        bool LevelPrecision;
        int Level;
    };

    // Note the order: showFreeBooster comes before the star fields.
    class BoosterOptions : public StarOptions {
    public:
        // Bool and int convert into each other silently, so arguments in the wrong order still
        // compile. Passing the star fields first, as 2, true, 7, false, would give ShowFreeBooster
        // true, Stars 1, LevelPrecision true and Level 0.
        BoosterOptions(bool titleWithBackground, bool alternativeCloseButton, ButtonDataPtr backgroundReaction,
                       std::string emojiPack, bool showFreeBooster, int stars, bool levelPrecision, int level)
            : StarOptions(titleWithBackground, alternativeCloseButton, std::move(backgroundReaction),
                          std::move(emojiPack), stars, levelPrecision, level),
              ShowFreeBooster(showFreeBooster) {}

        bool ShowFreeBooster;
    };

    class CueOptions : public BaseOptions {
    public:
        CueOptions(bool titleWithBackground, bool alternativeCloseButton, ButtonDataPtr backgroundReaction,
                   std::string emojiPack, CueData* firstCue, CueData* secondCue)
            : BaseOptions(titleWithBackground, alternativeCloseButton, std::move(backgroundReaction),
                          std::move(emojiPack)),
              FirstCue(firstCue), SecondCue(secondCue) {}

        // Plain pointers: the options neither copy nor delete the cues, so both must stay alive as
        // long as a history entry can still show them.
        CueData* FirstCue;
        CueData* SecondCue;
    };

    // Note the order: the pack id comes first.
    class OfferOptions : public BaseOptions {
    public:
        OfferOptions(std::string packID, bool titleWithBackground, bool alternativeCloseButton,
                     ButtonDataPtr backgroundReaction, std::string emojiPack)
            : BaseOptions(titleWithBackground, alternativeCloseButton, std::move(backgroundReaction),
                          std::move(emojiPack)),
              PackID(std::move(packID)) {}

        std::string PackID;
    };

    class StoreOptions : public BaseOptions {
    public:
        StoreOptions(bool titleWithBackground, bool alternativeCloseButton, ButtonDataPtr backgroundReaction,
                     std::string emojiPack, PopupStorePack* pack)
            : BaseOptions(titleWithBackground, alternativeCloseButton, std::move(backgroundReaction),
                          std::move(emojiPack)),
              Pack(pack) {}

        // Not owned either; whoever creates the pack keeps it alive while these options are in
        // use.
        PopupStorePack* Pack;
    };

    PopupData(std::string title, std::string description, ButtonDataPtr negativeButton, ButtonDataPtr positiveButton,
              ButtonDataPtr adButton, std::shared_ptr<BaseOptions> options)
        : Title(std::move(title)), Description(std::move(description)), NegativeButton(std::move(negativeButton)),
          PositiveButton(std::move(positiveButton)), ADButton(std::move(adButton)), Options(std::move(options)) {}

    std::string Title;
    std::string Description;
    // A null record is a valid value: PopupButton::Setup hides its button for one.
    ButtonDataPtr NegativeButton;
    ButtonDataPtr PositiveButton;
    // Declared as the base pointer, but PopupButtonAd::Setup casts it to ADButtonData and takes no
    // content from a record of another class.
    ButtonDataPtr ADButton;
    // Shared, so copies of a PopupData refer to the same options, and a change made through one
    // shows in the others.
    std::shared_ptr<BaseOptions> Options;
};

using PopupDataPtr = std::shared_ptr<PopupData>;

} // namespace Korvane::UI::Popup
