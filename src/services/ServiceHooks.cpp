/*
 * Sends a message to the bound handler, or else to the banner, which drops the button label.
 */
#include "services/ServiceHooks.h"

#include "services/NoticeBanner.h"

void ServiceHooks::ShowMessage(const std::string& title, const std::string& text, const std::string& button) {
    if (auto& show = Get().showMessage) {
        show(title, text, button);
        return;
    }
    NoticeBanner::Post(title, text);
}
