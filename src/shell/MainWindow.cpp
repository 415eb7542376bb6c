// The main window and its popup items.
#include "shell/MainWindow.h"

#include <QStringList>
#include <optional>

#include "currency/CurrencyTable.h"
#include "ui/Controls.h"
#include "ui/Flags.h"
#include "ui/Fonts.h"
#include "ui/Text.h"
#include "ui/Twips.h"
#include "ui/WindowFrame.h"

namespace quorvel {
namespace {

// Positions use the units of the 4590 by 2100 client area, and each flag is 480 square. A top of
// -90 therefore leaves 390 of a flag in view, and one at 1710 reaches 2190, 90 past the lower
// edge.
struct FlagPlace {
    const char* name;
    int left;
    int top;
};

// In CurrencyTable order: the top row above the title, the bottom row cut by the lower edge.
constexpr std::array<FlagPlace, 20> FlagPlaces{{
    {"Image8", 0, -90},      {"Image1", 495, -90},    {"Image2", 945, -90},
    {"Image19", 1395, -90},  {"Image3", 1890, -90},   {"Image4", 2340, -90},
    {"Image5", 2790, -90},   {"Image6", 3240, -90},   {"Image7", 3690, -90},
    {"Image21", 4140, -90},  {"Image9", 0, 1710},     {"Image20", 495, 1710},
    {"Image11", 945, 1710},  {"Image12", 1395, 1710}, {"Image13", 1845, 1710},
    {"Image14", 2295, 1710}, {"Image15", 2745, 1710}, {"Image16", 3195, 1710},
    {"Image17", 3645, 1710}, {"Image18", 4095, 1710},
}};

// The runs of two blanks or more in the title place its line breaks: one phrase a line, each
// centred. Split by hand, so that no regular expression is compiled before the first paint.
QString titleLines(const QString& caption) {
    // Trimming first keeps the caption's leading blanks from counting as a run. TitleCaption comes
    // out as three lines, starting with "QUORVEL", "conversion" and "les autres".
    const QString text = caption.trimmed();
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size();) {
        // A single blank fails this test and stays inside its phrase. The bound on i + 1 comes
        // before the read of the next character.
        if (text[i] == QLatin1Char(' ') && i + 1 < text.size() && text[i + 1] == QLatin1Char(' ')) {
            if (i > start) lines.append(text.mid(start, i - start));
            while (i < text.size() && text[i] == QLatin1Char(' ')) ++i;
            start = i;
        } else {
            ++i;
        }
    }
    // No run follows the last phrase, so the loop leaves it to be added here. An empty caption
    // adds nothing and gives an empty string.
    if (start < text.size()) lines.append(text.mid(start));
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

// The runs of blanks carry meaning: shortening one to a single blank would join two phrases on one
// line in titleLines().
const QString MainWindow::TitleCaption = QStringLiteral(
    "       \"QUORVEL\" ; le logiciel de                  conversion de l'EURO vers"
    "                       les autres monnaies");

MainWindow::MainWindow(AppContext& context, Navigator& navigator, std::function<MenuHost&()> menus)
    : m_context(context), m_navigator(navigator), m_menus(std::move(menus)), m_commands(*this) {
    setupFixedWindow(*this, QStringLiteral("frmSommaire"), QString(), 4590, 2100, TitleBar::None);
    setAttribute(Qt::WA_DeleteOnClose);

    // One index links the currency, its place and its label, so reordering CurrencyTable without
    // FlagPlaces moves flags to other places.
    for (int i = 0; i < CurrencyCount; ++i) {
        const CurrencyInfo& currency = CurrencyTable[static_cast<std::size_t>(i)];
        const FlagPlace& place = FlagPlaces[static_cast<std::size_t>(i)];
        flags[static_cast<std::size_t>(i)] =
            makePicture(this, QLatin1String(place.name), flagPixmap(currency.flag), place.left,
                        place.top, 480, 480, qs(currency.country));
    }

    // Siblings made later are drawn on top. The top flags end at 390 and this button starts at
    // 315, so it must follow them to cover their lower 75.
    Command1 = makeButton(this, QStringLiteral("Command1"), QString(), 0, 315, 4560, 1095,
                          uiFont(12, true));
    Command1->setEnabled(false);
    Command1->setAccessibleName(TitleCaption);
    // The button's own text is empty; this child label draws the title over it and is deleted with
    // it.
    Command1Text = new QLabel(titleLines(TitleCaption), Command1);
    Command1Text->setObjectName(QStringLiteral("Command1Caption"));
    Command1Text->setGeometry(Command1->rect());
    Command1Text->setAlignment(Qt::AlignCenter);
    Command1Text->setFont(Command1->font());
    // Disabled in its own right, the label would stay so even if the button were enabled.
    Command1Text->setEnabled(false);
    Command1Text->setAttribute(Qt::WA_TransparentForMouseEvents);

    const QFont font = defaultFont();
    // The buttons start at 1380, 30 above the title button's lower edge at 1410, and so overlap
    // it. Neighbours in the left group overlap by 15: this one ends at 915 and the next starts at
    // 900.
    cmdCalculette = makeButton(this, QStringLiteral("cmdCalculette"), QStringLiteral("&Calculette"),
                               0, 1380, 915, 420, font);
    cmdConversion = makeButton(this, QStringLiteral("cmdConversion"), QStringLiteral("C&onversion"),
                               900, 1380, 1035, 420, font);
    cmdMAJ = makeButton(this, QStringLiteral("cmdMAJ"), QStringLiteral("&Mise à jour"), 1920, 1380,
                        1035, 420, font);
    cmdQuitter = makeButton(this, QStringLiteral("cmdQuitter"), QStringLiteral("&Quitter"), 3720,
                            1380, 840, 420, font);

    wire();
    onLoad();
}

void MainWindow::wire() {
    // A closed main window opens no second tool window.
    m_commands.command(cmdCalculette, [this] { onCmdCalculetteClicked(); });
    m_commands.command(cmdConversion, [this] { onCmdConversionClicked(); });
    m_commands.command(cmdMAJ, [this] { onCmdMAJClicked(); });
    m_commands.command(cmdQuitter, [this] { onCmdQuitterClicked(); });
    // Both shortcuts go through cmdQuitter, so the keyboard and the button share one way out.
    m_commands.standardKey(QKeySequence::Close, cmdQuitter);
    m_commands.standardKey(QKeySequence::Quit, cmdQuitter);
}

void MainWindow::onLoad() { centreOnScreen(*this, m_context.screen); }

// The value chosen is already the panel's base position, so &Dollar passes USD straight on. An
// empty result leaves the window as it is.
void MainWindow::onCmdConversionClicked() {
    // One popup at a time, and one tool window chosen.
    if (const std::optional<int> base = m_menus().chooseConversion(m_commands))
        onConversionItem(*base);
}

void MainWindow::onCmdCalculetteClicked() {
    if (const std::optional<CalcTarget> target = m_menus().chooseCalculette(m_commands))
        onCalculetteItem(*target);
}

void MainWindow::onConversionItem(int basePosition) {
    m_navigator.replaceWithPanel(*this, basePosition);
}

// The target travels through the shared context, as the navigator call has no argument for it. It
// must be stored first, because that call builds the calculator.
void MainWindow::onCalculetteItem(CalcTarget target) {
    m_context.calcTarget = target;
    m_navigator.replaceWithCalculator(*this);
}

void MainWindow::onCmdMAJClicked() { m_navigator.replaceWithEditor(*this); }

// Closing the last window does not end the program, as setUpApplication() turns that off, so
// quitting is asked for explicitly.
void MainWindow::onCmdQuitterClicked() { m_navigator.quit(); }

}  // namespace quorvel
