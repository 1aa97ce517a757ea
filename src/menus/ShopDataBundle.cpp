/*
 * Drives one bundle card: it reads the record named by packID, writes it into the card's texts,
 * picture and badge, and hands over the goods when the button is pressed. Awake has to come before
 * any filling, because it keeps the texts' original wording as formats. Enabling the card reads
 * the record again and redraws from it, and Purchased works from that same cached record.
 */
#include "menus/ShopDataBundle.h"

#include "boot/Consts.h"
#include "data/GameDataBase.h"
#include "data/GameData_KEYS.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiResources.h"

namespace Korvane::UI {

namespace {

using Sales = Korvane::Core::GameData_KEYS::bundles::saleTypes;

std::string Replace(std::string format, const std::string& value) {
    // Just the first marker is replaced. A format without one comes back unchanged, so such a
    // label keeps its fixed wording whatever the value.
    if (const size_t at = format.find(PopupOffer::REPLACE_KEY); at != std::string::npos)
        format.replace(at, std::string_view(PopupOffer::REPLACE_KEY).size(), value);
    return format;
}

} // namespace

std::string ShopDataBundle::Sprite(const Record& record) {
    if (!Consts::gameDB || record.SpriteName.empty()) return {};
    const auto& images = Consts::gameDB->iapImages;
    const auto found = images.find(record.SpriteName);
    return found == images.end() ? std::string() : found->second;
}

void ShopDataBundle::Awake() {
    m_button = GetComponent<engine::ui::Button>();
    // The formats are taken once, here, because the first SetText overwrites the marker. Each is
    // stored with the address of the Ref member, which is how Fill finds it again.
    for (auto* text :
         {&cost, &bundleName, &chipsQuantity, &chalkQuantity, &gloveQuantity, &ghostQuantity, &redoQuantity})
        m_formats.push_back({text, *text ? (*text)->text : std::string()});
    if (m_button) m_button->onClick.AddListener([this] { Purchased(packID); }, this);
}

void ShopDataBundle::OnDestroy() {
    if (m_button) m_button->onClick.RemoveOwner(this);
}

void ShopDataBundle::OnEnable() {
    UpdateShopData();
    RefreshUI();
}

void ShopDataBundle::UpdateShopData() {
    // With an empty packID the record read earlier is kept.
    if (!packID.empty()) m_shopData = Record::Read(packID);
}

void ShopDataBundle::Fill(engine::Ref<engine::ui::Text>& text, const std::string& value) const {
    if (!text) return;
    for (const Field& field : m_formats)
        if (field.text == &text) text->SetText(Replace(field.format, value));
}

void ShopDataBundle::RefreshUI() {
    if (!m_shopData) return;
    const Record& data = *m_shopData;
    auto& texts = engine::ui::Localization::Current();
    Fill(cost, texts.Get("GENERIC_PURCHASE"));
    Fill(bundleName, data.Name.empty() ? std::string() : texts.Get(data.Name));
    Fill(chipsQuantity, std::to_string(data.ChipQuantity));
    Fill(chalkQuantity, std::to_string(data.ChalkQuantity));
    Fill(gloveQuantity, std::to_string(data.GloveQuantity));
    Fill(ghostQuantity, std::to_string(data.GhostQuantity));
    Fill(redoQuantity, std::to_string(data.RedoQuantity));
    if (packSprite)
        if (const std::string sprite = Sprite(data); !sprite.empty()) {
            // A picture missing from the atlas leaves the card's own.
            if (const auto* found = engine::Engine::Current().Service<engine::ui::UiResources>().FindSprite(sprite))
                packSprite->sprite = found;
            else
                engine::Log::Warning("[ShopDataBundle] no picture " + sprite + " for " + data.ID);
        }
    // A sale type other than popular or best value still shows the badge, but with an empty text.
    if (saleRoot) saleRoot->SetActive(!data.Sale.empty() && data.Sale != Sales::common);
    if (salesText) {
        if (data.Sale == Sales::popular)
            salesText->SetText(texts.Get("POPULAR"));
        else if (data.Sale == Sales::bestValue)
            salesText->SetText(texts.Get("BEST_VALUE"));
        else
            salesText->SetText("");
    }
}

void ShopDataBundle::Purchased(const std::string& id) {
    // An id that is not this card's own is ignored, so a call meant for another bundle grants
    // nothing.
    if (id.empty() || id != packID) return;
    if (!m_shopData) UpdateShopData();
    if (!m_shopData) return;
    // No payment provider on this build: obtaining the bundle grants it.
    if (autoAdd) PopupOffer::GrantItems(*m_shopData);
    // Raised whether or not autoAdd is set; when it is, listeners run after the items have been
    // granted.
    onBuy.Fire(*m_shopData);
}

} // namespace Korvane::UI
