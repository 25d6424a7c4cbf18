#include "ConsoleLamps.h"

namespace terminal {

namespace {

enum class Page { Configuration, WiFi, Messages };

// The page of each lamp, Shape1 first; the groups' layouts put each lamp
// beside the button it reports on.
const std::array<Page, StatusLamps::Count> pagesOfLamps{{
    Page::Messages,      // Shape1: Allways Live
    Page::Messages,      // Shape2: Check Live
    Page::Messages,      // Shape3: Restart Soft
    Page::Messages,      // Shape4: Update Soft
    Page::Configuration, // Shape5: Configuration, Receive
    Page::Configuration, // Shape6: Configuration, Send
    Page::Configuration, // Shape7: Ethernet, Receive
    Page::Configuration, // Shape8: Extras, Receive
    Page::Configuration, // Shape9: Extras, Send
    Page::WiFi,          // Shape10: WiFi, Receive
    Page::WiFi,          // Shape11: WiFi, Send
    Page::Messages,      // Shape12: MAC Address, Receive
}};

QWidget *pageOf(const LampPages &pages, Page page) {
    switch (page) {
    case Page::Configuration:
        return pages.configuration;
    case Page::WiFi:
        return pages.wifi;
    case Page::Messages:
        break;
    }
    return pages.messages;
}

} // namespace

std::array<StatusLamp *, StatusLamps::Count> createStatusLamps(const LampPages &pages,
                                                               const StatusLamps &model) {
    std::array<StatusLamp *, StatusLamps::Count> lamps{};
    for (int i = 0; i < StatusLamps::Count; ++i) {
        const int shape = i + 1;
        auto *lamp = new StatusLamp(pageOf(pages, pagesOfLamps[static_cast<size_t>(i)]));
        lamp->setObjectName(QStringLiteral("Shape%1").arg(shape));
        lamp->setColor(model.color(shape));
        QObject::connect(&model, &StatusLamps::colorChanged, lamp,
                         [lamp, shape](int changed, LampColor color) {
                             if (changed == shape)
                                 lamp->setColor(color);
                         });
        lamps[static_cast<size_t>(i)] = lamp;
    }
    return lamps;
}

} // namespace terminal
