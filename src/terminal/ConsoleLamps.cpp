#include "ConsoleLamps.h"

namespace terminal {

namespace {

enum class Page { Configuration, WiFi, Messages };

struct Placement {
    Page page;
    QPoint position;
};

// Each lamp sits at the right-hand end of the row of buttons it reports on:
// on "Configuration" the Ethernet, Configuration and Extras groups from the
// top; on "WiFi" the Receive and Send of its group; on "Messages" the four
// command buttons in a column and the MAC Address group below them.
constexpr int RightColumn = 452;
const std::array<Placement, StatusLamps::Count> placements{{
    {Page::Messages, {RightColumn, 224}},      // Shape1: Allways Live
    {Page::Messages, {RightColumn, 252}},      // Shape2: Check Live
    {Page::Messages, {RightColumn, 280}},      // Shape3: Restart Soft
    {Page::Messages, {RightColumn, 308}},      // Shape4: Update Soft
    {Page::Configuration, {RightColumn, 196}}, // Shape5: Configuration, Receive
    {Page::Configuration, {RightColumn, 224}}, // Shape6: Configuration, Send
    {Page::Configuration, {RightColumn, 16}},  // Shape7: Ethernet, Receive
    {Page::Configuration, {RightColumn, 380}}, // Shape8: Extras, Receive
    {Page::Configuration, {RightColumn, 408}}, // Shape9: Extras, Send
    {Page::WiFi, {RightColumn, 16}},           // Shape10: WiFi, Receive
    {Page::WiFi, {RightColumn, 44}},           // Shape11: WiFi, Send
    {Page::Messages, {RightColumn, 372}},      // Shape12: MAC Address, Receive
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
        auto *lamp = new StatusLamp(pageOf(pages, placements[static_cast<size_t>(i)].page));
        lamp->setObjectName(QStringLiteral("Shape%1").arg(shape));
        lamp->move(placements[static_cast<size_t>(i)].position);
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
