// The calculator window: its layout in twips, its menu and its handlers.
#include "calculator/CalculatorWindow.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/GuardedSteps.h"
#include "currency/CurrencyTable.h"
#include "currency/RateStore.h"
#include "ui/Controls.h"
#include "ui/Figures.h"
#include "ui/Flags.h"
#include "ui/Fonts.h"
#include "ui/Keypad.h"
#include "ui/Text.h"
#include "ui/Twips.h"
#include "ui/WindowFrame.h"

namespace quorvel {
namespace {

constexpr int ClientWidth = 3270;
constexpr int ClientHeight = 4845;
constexpr int KeySize = 435;
constexpr int FrameMargin = 60;  // the frame behind a key is this much larger on every side

enum class FrameColour { Black, Red, White };

// The keypad's keys: 7 8 9 and C on the first row, then 4 5 6, 1 2 3, and 0 two columns wide
// beside the decimal key. The decimal key's "." is only the design caption: the load sequence
// puts the separator there.
// clang-format off
constexpr KeypadGrid KeyGrid{.left = 120, .top = 120, .pitch = 660, .keySide = KeySize, .cells = {{
    numberKey(7, 0, 0), numberKey(8, 1, 0), numberKey(9, 2, 0), cancelKey(3, 0),
    numberKey(4, 0, 1), numberKey(5, 1, 1), numberKey(6, 2, 1),
    numberKey(1, 0, 2), numberKey(2, 1, 2), numberKey(3, 2, 2),
    numberKey(0, 0, 3, 2),                  decimalKey(2, 3),
}}};
// clang-format on

// The calculator's own keys beside the keypad. Operators are known by their captions, as the
// engine knows them; the multiplication key is a capital X. The "X" key sits 15 twips right of
// its column, where its frame is.
struct OwnKey {
    const char* name;
    const char* caption;
    int left;
    int top;
    int width;
};
constexpr OwnKey CancelEntryKey{"CancelEntry", "CE", 2700, 120, KeySize};
// Operator(0) .. Operator(4): "/", "+", "X", "-", "=".
constexpr std::array<OwnKey, 5> OperatorKeys{{
    {"Operator(0)", "/", 2700, 1440, KeySize},
    {"Operator(1)", "+", 2100, 780, KeySize},
    {"Operator(2)", "X", 2115, 1440, KeySize},
    {"Operator(3)", "-", 2700, 780, KeySize},
    {"Operator(4)", "=", 2100, 2100, 1035},
}};

// The frames Image1 to Image18 behind the keys, row by row and left to right, by the caption of
// their key.
struct FramePlace {
    const char* caption;
    int left;
    int top;
    int width;
    FrameColour colour;
};
constexpr std::array<FramePlace, 18> FramePlaces{{
    {"7", 120, 120, KeySize, FrameColour::Black},
    {"8", 780, 120, KeySize, FrameColour::Black},
    {"9", 1440, 120, KeySize, FrameColour::Black},
    {"C", 2100, 120, KeySize, FrameColour::Red},
    {"CE", 2700, 120, KeySize, FrameColour::Red},
    {"4", 120, 780, KeySize, FrameColour::Black},
    {"5", 780, 780, KeySize, FrameColour::Black},
    {"6", 1440, 780, KeySize, FrameColour::Black},
    {"+", 2100, 780, KeySize, FrameColour::Red},
    {"-", 2700, 780, KeySize, FrameColour::Red},
    {"1", 120, 1440, KeySize, FrameColour::Black},
    {"2", 780, 1440, KeySize, FrameColour::Black},
    {"3", 1440, 1440, KeySize, FrameColour::Black},
    {"X", 2100, 1440, KeySize, FrameColour::Red},
    {"/", 2700, 1440, KeySize, FrameColour::Red},
    {"0", 120, 2100, 1095, FrameColour::Black},
    {".", 1440, 2100, KeySize, FrameColour::Black},
    {"=", 2100, 2100, 1035, FrameColour::White},
}};

struct LinePlace {
    const char* name;
    int x1, y1, x2, y2;
};

// The corners drawn on the left of and below lbl1 and lbl2.
constexpr std::array<LinePlace, 4> LinePlaces{{
    {"Line1", 2220, 3180, 2220, 3480},
    {"Line2", 2220, 3480, 3180, 3480},
    {"Line3", 2220, 3900, 2220, 4200},
    {"Line4", 2220, 4200, 3180, 4200},
}};

struct FlagPlace {
    const char* name;
    int left;
};

// Image20 to Image22, by target; the flag of France sits 15 twips left of the others, where the
// window shows it.
constexpr std::array<FlagPlace, 3> TargetFlagPlaces{{
    {"Image20", 2505},
    {"Image21", 2520},
    {"Image22", 2520},
}};
constexpr int FlagTop = 4260;
constexpr int FlagSize = 480;

const QColor Grey(0xC0, 0xC0, 0xC0);

QColor frameColour(FrameColour colour) {
    switch (colour) {
        case FrameColour::Red:
            return QColor(0xFF, 0x00, 0x00);
        case FrameColour::White:
            return QColor(0xFF, 0xFF, 0xFF);
        case FrameColour::Black:
            break;
    }
    return QColor(0x00, 0x00, 0x00);
}

// A frame picture: a coloured border on grey, of which the key in front leaves the rim visible.
QLabel* makeKeyFrame(QWidget* parent, int number, const FramePlace& place) {
    auto* frame = new QLabel(parent);
    frame->setObjectName(QStringLiteral("Image%1").arg(number));
    frame->setGeometry(twipsRect(place.left - FrameMargin, place.top - FrameMargin,
                                 place.width + 2 * FrameMargin, KeySize + 2 * FrameMargin));
    frame->setStyleSheet(QStringLiteral("QLabel { background-color: %1; border: %2px solid %3; }")
                             .arg(Grey.name())
                             .arg(px(30))
                             .arg(frameColour(place.colour).name()));
    frame->setAccessibleName(QStringLiteral("Cadre de la touche ") + QLatin1String(place.caption));
    return frame;
}

// A line of the design: one pixel wide, black.
QWidget* makeLine(QWidget* parent, const LinePlace& place) {
    auto* line = new QWidget(parent);
    line->setObjectName(QLatin1String(place.name));
    const int left = px(place.x1);
    const int top = px(place.y1);
    line->setGeometry(left, top, std::max(1, px(place.x2) - left + (place.x1 == place.x2 ? 0 : 1)),
                      std::max(1, px(place.y2) - top + (place.y1 == place.y2 ? 0 : 1)));
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, Qt::black);
    line->setPalette(palette);
    return line;
}

}  // namespace

CalculatorWindow::CalculatorWindow(AppContext& context, Navigator& navigator)
    : m_context(context),
      m_navigator(navigator),
      m_commands(*this),
      m_reports(context.dialogs),
      m_entry(context.separator),
      m_engine(m_entry) {
    setupFixedWindow(*this, QStringLiteral("frmCalc"), QStringLiteral("Calculette"), ClientWidth,
                     ClientHeight);

    buildMenu();
    client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    // The window's font is the keys' font; the menu bar keeps the desktop's.
    client->setFont(uiFont(9.75, true));
    const int menuHeight = menuBar->sizeHint().height();
    menuBar->setGeometry(0, 0, px(ClientWidth), menuHeight);
    client->setGeometry(QRect(QPoint(0, menuHeight), twipsSize(ClientWidth, ClientHeight)));
    setFixedSize(px(ClientWidth), menuHeight + px(ClientHeight));

    buildKeys();
    buildDisplays();
    buildBottomRow();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));

    wire();
    onLoad();
    // Every change of the readout converts it at once, drawn with it in the same paint.
    // Connected once the opening is over: ReadOut2 keeps its design text until the first tick.
    connect(keys, &Keypad::readoutChanged, this, [this] { (void)showConversion(); });
}

void CalculatorWindow::buildMenu() {
    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    // Inside the window on every desktop, so the client area keeps its place below it.
    menuBar->setNativeMenuBar(false);
    cmdProgramme = menuBar->addMenu(QStringLiteral("&Programme"));
    cmdProgramme->setObjectName(QStringLiteral("cmdProgramme"));

    auto entry = [this](const char* name, const QString& caption) {
        QAction* action = cmdProgramme->addAction(caption);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    auto separator = [this](const char* name) {
        QAction* action = cmdProgramme->addSeparator();
        action->setObjectName(QLatin1String(name));
        return action;
    };
    cmdFranc = entry("cmdFranc", QStringLiteral("&Franc"));
    cmdDollar = entry("cmdDollar", QStringLiteral("&Dollar"));
    cmdMark = entry("cmdMark", QStringLiteral("&Mark"));
    cmdBarre1 = separator("cmdBarre1");
    cmdReduire = entry("cmdReduire", QStringLiteral("&Reduire"));
    cmdBarre2 = separator("cmdBarre2");
    cmdQuitter = entry("cmdQuitter", QStringLiteral("&Quitter"));
    // The desktop's own keys, which the menu shows beside the entry.
    QList<QKeySequence> quitKeys = desktopKeys(QKeySequence::Close);
    quitKeys += desktopKeys(QKeySequence::Quit);
    cmdQuitter->setShortcuts(quitKeys);
}

void CalculatorWindow::buildKeys() {
    // The frames first, so that every key lies in front of its own.
    for (std::size_t k = 0; k < FramePlaces.size(); ++k)
        keyFrames[k] = makeKeyFrame(client, static_cast<int>(k) + 1, FramePlaces[k]);

    const QFont font = client->font();
    keys = new Keypad(client, KeyGrid, font, m_entry, m_commands, QStringLiteral("."));
    auto ownKey = [this, &font](const OwnKey& key) {
        return makeButton(client, QLatin1String(key.name), QLatin1String(key.caption), key.left,
                          key.top, key.width, KeySize, font);
    };
    CancelEntry = ownKey(CancelEntryKey);
    for (std::size_t i = 0; i < OperatorKeys.size(); ++i) Operator[i] = ownKey(OperatorKeys[i]);

    // Row by row, left to right, the keypad's keys and the calculator's own take turns: in the
    // focus chain, and in the order of the client's children that accessibility reads.
    std::vector<QPushButton*> reading(keys->digitButtons().begin(), keys->digitButtons().end());
    reading.insert(reading.end(), {keys->cancelButton(), keys->decimalButton(), CancelEntry});
    reading.insert(reading.end(), Operator.begin(), Operator.end());
    std::sort(reading.begin(), reading.end(), [](const QPushButton* a, const QPushButton* b) {
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    for (std::size_t k = 0; k < reading.size(); ++k) {
        reading[k]->raise();
        if (k > 0) QWidget::setTabOrder(reading[k - 1], reading[k]);
    }
}

void CalculatorWindow::buildDisplays() {
    const LabelStyle readoutStyle{.alignment = Qt::AlignRight | Qt::AlignVCenter,
                                  .border = Border::Single,
                                  .font = uiFont(12, true),
                                  .text = QColor(0x00, 0xFF, 0x00),
                                  .background = QColor(Qt::black)};
    LabelStyle nameStyle;
    nameStyle.alignment = Qt::AlignHCenter | Qt::AlignTop;
    nameStyle.font = uiFont(9.75, true);
    nameStyle.text = QColor(Qt::black);

    Readout = makeLabel(client, QStringLiteral("Readout"), QStringLiteral("0."), 120, 2820, 3015,
                        375, readoutStyle);
    lbl1 = makeLabel(client, QStringLiteral("lbl1"), QString(), 2280, 3180, 855, 255, nameStyle);
    ReadOut2 = makeLabel(client, QStringLiteral("ReadOut2"), QStringLiteral("0,"), 120, 3540, 3015,
                         375, readoutStyle);
    lbl2 = makeLabel(client, QStringLiteral("lbl2"), QString(), 2220, 3960, 915, 255, nameStyle);
    for (std::size_t k = 0; k < LinePlaces.size(); ++k) lines[k] = makeLine(client, LinePlaces[k]);
}

void CalculatorWindow::buildBottomRow() {
    LabelStyle permuterStyle;
    permuterStyle.font = uiFont(9.75);
    Image19 = makePicture(client, QStringLiteral("Image19"), flagPixmap(currencyAt(EUR).flag), 240,
                          FlagTop, FlagSize, FlagSize, qs(currencyAt(EUR).country));
    lblResultat = makeLabel(client, QStringLiteral("lblResultat"), QStringLiteral("Permuter"), 960,
                            4380, 855, 255, permuterStyle);

    Check1 = new QCheckBox(client);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(twipsRect(1980, 4320, 255, 375));
    // The box has no caption of its own: the label beside it names it.
    Check1->setAccessibleName(lblResultat->text());
    lblResultat->setBuddy(Check1);

    for (CalcTarget t : CalcTargets) {
        const FlagPlace& place = TargetFlagPlaces[calcTargetIndex(t)];
        const CurrencyInfo& currency = currencyAt(calcTargetInfo(t).position);
        QLabel* flag = makePicture(client, QLatin1String(place.name), flagPixmap(currency.flag),
                                   place.left, FlagTop, FlagSize, FlagSize, qs(currency.country));
        // As designed, the mark's flag shows until the load sequence picks the target's.
        flag->setVisible(t == CalcTarget::Mark);
        targetFlags[calcTargetIndex(t)] = flag;
    }
}

void CalculatorWindow::wire() {
    connect(Timer1, &QTimer::timeout, this, &CalculatorWindow::onTimer1Tick);
    connect(keys, &Keypad::cancelPressed, this, &CalculatorWindow::onCancelClicked);
    connect(keys, &Keypad::readoutChanged, Readout, &QLabel::setText);
    for (int i = 0; i < static_cast<int>(Operator.size()); ++i)
        m_commands.connectKey(Operator[static_cast<std::size_t>(i)],
                              [this, i] { onOperatorClicked(i); });
    m_commands.connectKey(CancelEntry, [this] { onCancelEntryClicked(); });
    // Permuter's click is raised also when the program changes the box's value.
    m_commands.connectChoice(Check1, [this] { onCheck1Click(); });
    typeOwnKeys();
    m_commands.command(cmdFranc, [this] { onCurrencyEntry(CalcTarget::Franc); });
    m_commands.command(cmdDollar, [this] { onCurrencyEntry(CalcTarget::Dollar); });
    m_commands.command(cmdMark, [this] { onCurrencyEntry(CalcTarget::Mark); });
    m_commands.command(cmdReduire, [this] { onCmdReduireClicked(); });
    m_commands.command(cmdQuitter, [this] { onCmdQuitterClicked(); });
    // The readout in and out: a paste is the operand being keyed, as its keys would type it.
    m_figures = new Figures(*this, m_commands);
    m_figures->add(Readout);
    m_figures->add(ReadOut2);
    keys->takeEntryKeys(*m_figures, m_context.clipboard);
}

void CalculatorWindow::typeOwnKeys() {
    // Beside the keypad's digits, decimal key and Escape for C: Delete for CE, the operators
    // from the main row and the numeric keypad, and Return and Enter for "=" wherever the focus
    // is, as on a desktop calculator.
    const std::pair<Qt::Key, QPushButton*> typed[] = {
        {Qt::Key_Delete, CancelEntry}, {Qt::Key_Slash, Operator[0]},
        {Qt::Key_Plus, Operator[1]},   {Qt::Key_Asterisk, Operator[2]},
        {Qt::Key_X, Operator[2]},      {Qt::Key_Minus, Operator[3]},
        {Qt::Key_Equal, Operator[4]},  {Qt::Key_Return, Operator[4]},
        {Qt::Key_Enter, Operator[4]},
    };
    for (const auto& [key, button] : typed) m_commands.typeKey(key, button);
}

std::optional<CalcTargetInfo> CalculatorWindow::target() const {
    if (!m_context.calcTarget) return std::nullopt;
    return calcTargetInfo(*m_context.calcTarget);
}

void CalculatorWindow::setLabels(const ReadoutLabels& labels) {
    lbl1->setText(qs(labels.lbl1));
    lbl2->setText(qs(labels.lbl2));
    // Each display is described by the currency named under it; its name stays its value.
    Readout->setAccessibleDescription(lbl1->text());
    ReadOut2->setAccessibleDescription(lbl2->text());
}

void CalculatorWindow::showTarget(const CalcTargetInfo& shown) {
    setLabels(loadLabels(shown));
    const std::array<QAction*, 3> entries{cmdFranc, cmdDollar, cmdMark};
    for (CalcTarget t : CalcTargets) {
        entries[calcTargetIndex(t)]->setEnabled(t != shown.target);
        targetFlags[calcTargetIndex(t)]->setVisible(t == shown.target);
    }
}

void CalculatorWindow::onLoad() {
    m_reports.startAfresh();
    if (WindowCentred != 1) {
        centreOnScreen(*this, m_context.screen);
        WindowCentred = 1;
    }
    Timer1->start(100);
    if (const std::optional<CalcTargetInfo> t = target()) {
        GuardedSteps(m_reports).step(
            [this, &t] { return LoadRate(m_context.rateStore, t->position, m_context.folder); });
        showTarget(*t);
    }
    m_engine.reset();
}

// ReadOut2 for the readout as it is now, drawn only when its text changes: the conversion, or
// no figure while the readout cannot be converted, as a panel leaves a row empty. Gives the
// conversion, or nothing without a target.
std::optional<ReadoutConversion> CalculatorWindow::showConversion() {
    const std::optional<CalcTargetInfo> t = target();
    if (!t) return std::nullopt;
    ReadoutConversion converted = convertReadout(m_entry.Readout, m_context.separator,
                                                 m_context.rateStore, *t, Check1->isChecked());
    const std::string* text = std::get_if<std::string>(&converted);
    const QString shown = text ? qs(*text) : QString();
    if (ReadOut2->text() != shown) ReadOut2->setText(shown);
    return converted;
}

void CalculatorWindow::onTimer1Tick() {
    const std::optional<ReadoutConversion> converted = showConversion();
    if (!converted) return;
    // Only the tick reports, after ReadOut2 has dropped the figure it can no longer stand by.
    const Failure* failed = std::get_if<Failure>(&*converted);
    if (const std::optional<Failure> shown =
            m_reports.tickOutcome(failed ? std::optional(*failed) : std::nullopt))
        m_reports.report(*shown);
}

void CalculatorWindow::onOperatorClicked(int index) {
    const std::optional<Refusal> refused =
        m_engine.operatorKey(Operator[static_cast<std::size_t>(index)]->text().toStdString());
    // The box comes before the operand is written back into the readout, so the ticks that run
    // while it is up still convert the operand keyed.
    if (refused == Refusal::DivisionByZero)
        m_reports.message(DivisionMessage, ErrorTitle);
    else if (refused == Refusal::Overflow)
        m_reports.report(Failure::Overflow);
    m_engine.goOn();
}

void CalculatorWindow::onCancelClicked() {
    m_engine.cancel();
    onLoad();
    // The load sequence names the euro first; with Permuter on the readout is in the target
    // currency, so the labels are set as Permuter sets them and keep naming both displays.
    if (const std::optional<CalcTargetInfo> t = target(); t && Check1->isChecked())
        setLabels(permuterLabels(*t, true));
    // The rate was read again.
    (void)showConversion();
}

void CalculatorWindow::onCancelEntryClicked() { m_entry.cancelEntry(); }

void CalculatorWindow::onCheck1Click() {
    m_engine.cancel();
    onLoad();
    ReadOut2->setText(QStringLiteral("0"));
    if (const std::optional<CalcTargetInfo> t = target())
        setLabels(permuterLabels(*t, Check1->isChecked()));
    // The new direction, drawn in the same paint as the "0" above, or no figure when dividing by
    // the rate fails.
    (void)showConversion();
}

void CalculatorWindow::onCurrencyEntry(CalcTarget chosen) {
    m_context.calcTarget = chosen;
    if (const std::optional<CalcTargetInfo> t = target()) showTarget(*t);
    // Turning Permuter off raises its click when it was on.
    Check1->setChecked(false);
    m_engine.cancel();
    onLoad();
    // The new target's rate.
    (void)showConversion();
}

void CalculatorWindow::onCmdReduireClicked() { showMinimized(); }

void CalculatorWindow::onCmdQuitterClicked() {
    WindowCentred = 0;
    // Stopped at once: the window is deleted only after this handler has returned.
    Timer1->stop();
    m_navigator.replaceWithMain(*this);
}

}  // namespace quorvel
