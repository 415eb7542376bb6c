// The bare Qt programs the benchmarks measure Quorvel against: one fixed window of the size of a
// conversion panel, with nothing of Quorvel in it.
//
// Built three times (BENCH_MODE):
//   BENCH_LABELS_TIMER  19 value labels that a 100 ms timer relabels with the same texts;
//   BENCH_LABELS        the same window without timer;
//   BENCH_SWITCH        an empty window of the same size with a "&Quitter" button; Alt+Q (the
//                       button's mnemonic) or Return shows a new window and closes this one.
//                       With --panel-controls, each window also holds plain Qt controls of the
//                       kinds, count and places of a panel's (76 labels and pictures in 19 rows,
//                       12 keys, 4 more labels, 2 buttons): Qt's own cost of such a window.
//                       With --instant, each window also has "C&onversion" (a popup menu whose
//                       "&Euro" switches), "&Mise à jour" (switches) and a "1" key, which holds
//                       the focus and adds a 1 to a readout where a panel has its own; every
//                       access key clicks its button at once instead of after Qt's 100 ms
//                       pressed look: the floor of a key's visible effect.
//                       With --editor-controls too, "&Mise à jour" opens instead a window of
//                       the rate editor's size holding plain Qt controls of the kinds, count
//                       and places of the editor's (19 rows of an option button, a framed
//                       figure, a caption, a picture and a country, an emblem, an explanation,
//                       12 keys, 3 buttons): Qt's own cost of opening such a window.
//                       With --editor-texts, that window's controls carry the editor's own
//                       texts (the currencies' captions and countries, the shipped rates, the
//                       explanation, the keys' and buttons' captions) in its fonts (Liberation
//                       Sans at 10 and 12 pixels, the first window in the 10 pixels already):
//                       Qt's own cost of laying out and drawing them.
//                       With --rows too, the "1" key also gives 19 framed labels, where a
//                       panel has its value labels, new texts in the same event: Qt's own cost
//                       of what a panel's digit draws.
//                       With --same-work too, the panel's or the editor's window does in plain
//                       Qt what the program's must: its own texts in its fonts (Liberation Sans
//                       at 10, 12 and 15 pixels), an icon of five sizes (16 to 64 pixels), names
//                       and accessible names and descriptions on its controls, the rates file
//                       read when it opens, and in the editor a text wider than its box drawn in
//                       the narrowest stretch that fits (99 to 85 percent): Qt's own cost of
//                       opening the same window.
// QUORVEL_BENCH_QUIT_AFTER_MS=N in the environment quits N ms after the first window is shown,
// so a smoke test can start each one and see it end.
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "currency/CurrencyTable.h"
#include "ui/Twips.h"

#define BENCH_LABELS_TIMER 1
#define BENCH_LABELS 2
#define BENCH_SWITCH 3

#ifndef BENCH_MODE
#error "BENCH_MODE must be BENCH_LABELS_TIMER, BENCH_LABELS or BENCH_SWITCH"
#endif

namespace {

using quorvel::twipsRect;
using quorvel::twipsSize;

// A panel's client area.
constexpr int WindowWidthTwips = 6765;
constexpr int WindowHeightTwips = 6900;
constexpr int RowCount = 19;

QWidget* makeWindow() {
    auto* window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("Baseline"));
    window->setFixedSize(twipsSize(WindowWidthTwips, WindowHeightTwips));
    return window;
}

#if BENCH_MODE != BENCH_SWITCH

// The texts of the euro panel's rows for one euro at the default rates: what the panel's labels
// hold, so the labels lay out text of the same length.
const std::array<const char*, RowCount> RowTexts{
    "6,55957",  "1,1789",  "0,0195583", "40,3399", "0,0220371", "1,93627", "0,0744501",
    "0,787564", "0,70585", "3,40750",   "1,66386", "2,00482",   "1,5068",  "9,4362",
    "8,3900",   "5,94573", "13,7603",   "1,5914",  "1,3207",
};

// Builds the 19 value labels where a panel has them: x 2040, y 360 x k, 1335 x 315, single
// border, text aligned right.
std::array<QLabel*, RowCount> makeRows(QWidget& window) {
    std::array<QLabel*, RowCount> labels{};
    for (int k = 0; k < RowCount; ++k) {
        auto* label =
            new QLabel(QString::fromLatin1(RowTexts[static_cast<std::size_t>(k)]), &window);
        label->setGeometry(twipsRect(2040, 360 * k, 1335, 315));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        labels[static_cast<std::size_t>(k)] = label;
    }
    return labels;
}

#else

bool g_panelControls = false;
bool g_instant = false;
bool g_editorControls = false;
bool g_editorTexts = false;
bool g_rows = false;
bool g_sameWork = false;

// The rate editor's client area.
constexpr int EditorWidthTwips = 6465;
constexpr int EditorHeightTwips = 6900;

// A button whose access key clicks it at once, without the pressed look Qt shows first.
class InstantButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    bool event(QEvent* event) override {
        if (g_instant && event->type() == QEvent::Shortcut) {
            setFocus(Qt::ShortcutFocusReason);
            click();
            return true;
        }
        return QPushButton::event(event);
    }
};

QFont editorFont(int pixels);
QString viewText(std::string_view text);

// The window's icon in the sizes of title bars and task bars, as the program's windows have it.
const QIcon& sameWorkIcon() {
    static const QIcon icon = [] {
        QIcon made;
        for (const int side : {16, 24, 32, 48, 64}) {
            QPixmap pixmap(side, side);
            pixmap.fill(QColor(0x00, 0x33, 0x99, 0xF0));
            made.addPixmap(pixmap);
        }
        return made;
    }();
    return icon;
}

// The rates file read as a window that needs rates reads it when it opens.
void readRates() {
    QFile file(QStringLiteral(QUORVEL_BENCH_DATA "/Change.txt"));
    if (!file.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(file.fileName()));
    double sum = 0;
    for (int k = 0; k < RowCount; ++k) sum += file.readLine().trimmed().toDouble();
    if (sum <= 0) qFatal("no rates in %s", qPrintable(file.fileName()));
}

// The same work's window: its icon, and its rates read.
void sameWorkWindow(QWidget& window) {
    window.setWindowIcon(sameWorkIcon());
    readRates();
}

// The controls of a panel without anything of Quorvel: no fonts, names or accessible texts, unless
// --same-work gives them the panel's own.
void addPanelControls(QWidget& window) {
    if (g_sameWork) {
        sameWorkWindow(window);
        window.setObjectName(QStringLiteral("frmEuro"));
    }
    const auto named = [](QWidget* widget, const QString& name, const QString& accessibleName,
                          const QString& description) {
        if (!g_sameWork) return;
        widget->setObjectName(name);
        if (!accessibleName.isEmpty()) widget->setAccessibleName(accessibleName);
        if (!description.isEmpty()) widget->setAccessibleDescription(description);
    };
    const QFont small = editorFont(10);
    static const QPixmap picture = [] {
        QPixmap pixmap(32, 32);
        pixmap.fill(Qt::darkBlue);
        return pixmap;
    }();
    for (int k = 0; k < RowCount; ++k) {
        const quorvel::CurrencyInfo& currency =
            quorvel::CurrencyTable[static_cast<std::size_t>(k) + 1];
        const QString code = viewText(currency.code);
        auto* value = new QLabel(&window);
        value->setGeometry(twipsRect(2040, 360 * k, 1335, 315));
        value->setFrameStyle(g_sameWork ? QFrame::Box | QFrame::Plain
                                        : QFrame::Panel | QFrame::Sunken);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        named(value, QStringLiteral("lbl") + code, {}, viewText(currency.caption));
        auto* caption = new QLabel(
            g_sameWork ? viewText(currency.caption) : QStringLiteral("100 NLG - Florin"), &window);
        caption->setGeometry(twipsRect(3480, 60 + 360 * k, 1515, 255));
        named(caption, QStringLiteral("caption") + code, {}, {});
        auto* flag = new QLabel(&window);
        flag->setGeometry(twipsRect(5040, 360 * k - 60, 480, 480));
        flag->setPixmap(picture);
        named(flag, QStringLiteral("flag") + code, viewText(currency.country), {});
        auto* country = new QLabel(
            g_sameWork ? viewText(currency.country) : QStringLiteral("Pays-Bas"), &window);
        country->setGeometry(twipsRect(5640, 60 + 360 * k, 1035, 255));
        named(country, QStringLiteral("country") + code, {}, {});
        if (g_sameWork) {
            for (QLabel* label : {value, caption, country}) {
                label->setTextFormat(Qt::PlainText);
                label->setFont(small);
            }
        }
    }
    auto* flag = new QLabel(&window);
    flag->setGeometry(twipsRect(780, 120, 480, 480));
    flag->setPixmap(picture);
    named(flag, QStringLiteral("flagBase"), QStringLiteral("Union europeenne"), {});
    auto* title = new QLabel(
        g_sameWork
            ? QStringLiteral("Equivalence  des autres  monnaies par  rapport  à   l'   Euro ")
            : QStringLiteral("Equivalence des autres monnaies"),
        &window);
    title->setGeometry(twipsRect(240, 720, 1515, 1455));
    title->setWordWrap(true);
    named(title, QStringLiteral("Label39"), {}, {});
    const int columns[] = {240, 780, 1320};
    const int lines[] = {2580, 3120, 3660, 4200};
    for (int key = 0; key < 12; ++key) {
        auto* button = new QPushButton(QString::number(key), &window);
        button->setGeometry(twipsRect(columns[key % 3], lines[key / 3], 435, 435));
        button->setAutoDefault(false);
        named(button, QStringLiteral("Number(%1)").arg(key), {}, {});
        if (g_sameWork) button->setFont(small);
    }
    auto* keyed = new QLabel(QStringLiteral("EUR - Euro"), &window);
    keyed->setGeometry(twipsRect(240, 4680, 1515, 195));
    named(keyed, QStringLiteral("Label40"), {}, {});
    auto* readout = new QLabel(QStringLiteral("0,"), &window);
    readout->setGeometry(twipsRect(240, 4860, 1575, 375));
    readout->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    named(readout, QStringLiteral("Readout"), {}, QStringLiteral("EUR - Euro"));
    auto* print = new QPushButton(QStringLiteral("&Imprimer"), &window);
    print->setGeometry(twipsRect(420, 5520, 1215, 375));
    print->setAutoDefault(false);
    named(print, QStringLiteral("cmdImprimer"), {}, {});
    if (g_sameWork) {
        for (QLabel* label : {title, keyed, readout}) label->setTextFormat(Qt::PlainText);
        keyed->setFont(small);
        title->setFont(editorFont(12));
        readout->setFont(editorFont(15));
        print->setFont(small);
    }
}

// The rates of the shipped rates file, as the editor shows them on a French desktop.
std::array<QString, RowCount> shippedRates() {
    std::array<QString, RowCount> rates;
    QFile file(QStringLiteral(QUORVEL_BENCH_DATA "/Change.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("cannot read %s", qPrintable(file.fileName()));
    for (QString& rate : rates)
        rate = QString::fromLatin1(file.readLine())
                   .trimmed()
                   .replace(QLatin1Char('.'), QLatin1Char(','));
    return rates;
}

// The narrowest stretch, down to minStretch, at which text fits width pixels, looked for beside
// the stretch the full width points to; the font itself when it fits or cannot.
QFont fitted(const QFont& font, const QString& text, int width, int minStretch) {
    const qreal full = QFontMetricsF(font).horizontalAdvance(text);
    if (full <= width) return font;
    const auto fits = [&](int stretch) {
        QFont narrower = font;
        narrower.setStretch(stretch);
        return QFontMetricsF(narrower).horizontalAdvance(text) <= width;
    };
    int stretch =
        std::clamp(static_cast<int>(std::floor(100.0 * width / full)) + 1, minStretch, 99);
    if (fits(stretch)) {
        while (stretch < 99 && fits(stretch + 1)) ++stretch;
    } else {
        while (stretch > minStretch && !fits(stretch)) --stretch;
    }
    QFont narrower = font;
    narrower.setStretch(stretch);
    return narrower;
}

QFont editorFont(int pixels) {
    QFont font;
    font.setFamilies(
        {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("sans-serif")});
    font.setPixelSize(pixels);
    return font;
}

QString viewText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A window with the controls of the rate editor, without anything of Quorvel: Qt's default font
// and one text repeated on every row, or, with --editor-texts, the editor's texts and fonts.
QWidget* makeEditorWindow() {
    static const QPixmap picture = [] {
        QPixmap pixmap(32, 32);
        pixmap.fill(Qt::darkBlue);
        return pixmap;
    }();
    auto* window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("Baseline"));
    window->setFixedSize(twipsSize(EditorWidthTwips, EditorHeightTwips));
    if (g_sameWork) {
        sameWorkWindow(*window);
        window->setObjectName(QStringLiteral("frmMiseajour"));
    }
    static const std::array<QString, RowCount> rates =
        g_editorTexts ? shippedRates() : std::array<QString, RowCount>{};
    for (int k = 0; k < RowCount; ++k) {
        const auto row = static_cast<std::size_t>(k);
        const quorvel::CurrencyInfo& currency = quorvel::CurrencyTable[row + 1];
        auto* option = new QRadioButton(window);
        option->setGeometry(twipsRect(1860, 60 + 360 * k, 195, 255));
        auto* rate = new QLabel(g_editorTexts ? rates[row] : QStringLiteral("0,0220371"), window);
        rate->setGeometry(twipsRect(2160, 360 * k, 735, 315));
        rate->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        rate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* caption = new QLabel(
            g_editorTexts ? viewText(currency.caption) : QStringLiteral("100 NLG - Florin"),
            window);
        caption->setGeometry(twipsRect(3000, 60 + 360 * k, 1515, 255));
        auto* flag = new QLabel(window);
        flag->setGeometry(twipsRect(4560, 360 * k - 60, 480, 480));
        flag->setPixmap(picture);
        auto* country = new QLabel(
            g_editorTexts ? viewText(currency.country) : QStringLiteral("Pays-Bas"), window);
        country->setGeometry(twipsRect(5160, 60 + 360 * k, 1035, 255));
        if (g_sameWork) {
            const QString code = viewText(currency.code);
            option->setObjectName(QStringLiteral("Option%1").arg(k + 1));
            option->setAccessibleName(viewText(currency.caption));
            rate->setObjectName(QStringLiteral("lbl") + code);
            rate->setAccessibleDescription(viewText(currency.caption));
            caption->setObjectName(QStringLiteral("Label%1").arg(k + 1));
            flag->setObjectName(QStringLiteral("Image%1").arg(k + 1));
            flag->setAccessibleName(viewText(currency.country));
            country->setObjectName(QStringLiteral("Label%1").arg(RowCount + k + 1));
            for (QLabel* label : {rate, caption, country}) {
                label->setTextFormat(Qt::PlainText);
                label->setFont(editorFont(10));
            }
            // A rate keeps one pixel between its text and its box; captions narrow to 90 percent.
            rate->setFont(fitted(rate->font(), rate->text(), rate->contentsRect().width() - 1, 85));
            for (QLabel* label : {caption, country})
                label->setFont(
                    fitted(label->font(), label->text(), label->contentsRect().width(), 90));
        }
    }
    auto* emblem = new QLabel(window);
    emblem->setGeometry(twipsRect(720, 60, 480, 480));
    emblem->setPixmap(picture);
    auto* explanation = new QLabel(
        g_editorTexts ? QStringLiteral("Modification  et enregistrement de la valeur des autres "
                                       "monnaies par rapport à l'EURO.")
                      : QStringLiteral("Selectionnez une monnaie puis tapez son nouveau taux"),
        window);
    explanation->setGeometry(twipsRect(180, 660, 1515, 1455));
    explanation->setWordWrap(true);
    if (g_editorTexts) explanation->setFont(editorFont(12));
    const char* keys[] = {"7", "8", "9", "4", "5", "6", "1", "2", "3", "0", "C", ","};
    for (int key = 0; key < 12; ++key) {
        auto* button = new QPushButton(
            g_editorTexts ? QString::fromLatin1(keys[key]) : QString::number(key), window);
        button->setGeometry(twipsRect(180 + 540 * (key % 3), 2520 + 540 * (key / 3), 435, 435));
        button->setAutoDefault(false);
    }
    const char* captions[] = {"&Imprimer", "&Enregistrer", "&Quitter"};
    for (int k = 0; k < 3; ++k) {
        auto* button = new QPushButton(QString::fromUtf8(captions[k]), window);
        button->setGeometry(twipsRect(360, 4920 + 600 * k, 1215, 375));
        button->setAutoDefault(false);
    }
    return window;
}

// A new window, then this one closed: the smallest switch between two windows.
void addSwitch(QWidget* window) {
    if (g_panelControls) addPanelControls(*window);
    auto* quit = new InstantButton(QStringLiteral("&Quitter"), window);
    quit->setGeometry(twipsRect(420, 6240, 1215, 375));
    quit->setAutoDefault(false);
    const auto switchWindow = [window] {
        QWidget* next = makeWindow();
        addSwitch(next);
        next->show();
        window->close();
    };
    QObject::connect(quit, &QPushButton::clicked, window, switchWindow);
    if (g_instant) {
        auto* menu = new QMenu(window);
        QObject::connect(menu->addAction(QStringLiteral("&Euro")), &QAction::triggered, window,
                         switchWindow);
        auto* conversion = new InstantButton(QStringLiteral("C&onversion"), window);
        // With --rows, right of the rows, which would cover them.
        conversion->setGeometry(twipsRect(g_rows ? 3480 : 1800, 6240, 1215, 375));
        conversion->setAutoDefault(false);
        QObject::connect(conversion, &QPushButton::clicked, menu,
                         [menu] { menu->exec(QCursor::pos()); });
        auto* update = new InstantButton(QStringLiteral("&Mise à jour"), window);
        update->setGeometry(twipsRect(g_rows ? 5040 : 3180, 6240, 1215, 375));
        update->setAutoDefault(false);
        if (g_editorControls)
            QObject::connect(update, &QPushButton::clicked, window, [window] {
                makeEditorWindow()->show();
                window->close();
            });
        else
            QObject::connect(update, &QPushButton::clicked, window, switchWindow);
        auto* readout = new QLabel(QStringLiteral("0,"), window);
        readout->setGeometry(twipsRect(240, 4860, 1575, 375));
        readout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* one = new QPushButton(QStringLiteral("1"), window);
        one->setGeometry(twipsRect(240, 4200, 435, 435));
        one->setAutoDefault(false);
        QObject::connect(one, &QPushButton::clicked, readout,
                         [readout] { readout->setText(readout->text() + QLatin1Char('1')); });
        if (g_rows) {
            // Framed, right-aligned labels of a panel's value labels' places, each showing the
            // readout's number times a factor of its own, so every key changes all 19.
            for (int k = 0; k < 19; ++k) {
                auto* row = new QLabel(window);
                row->setGeometry(twipsRect(2040, 360 * k, 1335, 315));
                row->setFrameStyle(QFrame::Box | QFrame::Plain);
                row->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                const double factor = 1.0 + 0.37 * (k + 1);
                QObject::connect(one, &QPushButton::clicked, row, [readout, row, factor] {
                    const double amount = QString(readout->text())
                                              .replace(QLatin1Char(','), QLatin1Char('.'))
                                              .toDouble();
                    row->setText(QString::number(amount * factor, 'g', 12)
                                     .replace(QLatin1Char('.'), QLatin1Char(',')));
                });
            }
        }
        one->setFocus();
    }
    auto* enter = new QShortcut(QKeySequence(Qt::Key_Return), window);
    QObject::connect(enter, &QShortcut::activated, window, switchWindow);
}

#endif

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Closing the old window of a switch must not end the program.
    QApplication::setQuitOnLastWindowClosed(BENCH_MODE != BENCH_SWITCH);

    QWidget* window = makeWindow();
#if BENCH_MODE == BENCH_SWITCH
    g_panelControls = QCoreApplication::arguments().contains(QStringLiteral("--panel-controls"));
    g_instant = QCoreApplication::arguments().contains(QStringLiteral("--instant"));
    g_editorTexts = QCoreApplication::arguments().contains(QStringLiteral("--editor-texts"));
    g_rows = QCoreApplication::arguments().contains(QStringLiteral("--rows"));
    g_sameWork = QCoreApplication::arguments().contains(QStringLiteral("--same-work"));
    // The first window in the editor's font too, which is then loaded before the key, as the
    // program's main window has it loaded.
    if (g_editorTexts || g_sameWork) QApplication::setFont(editorFont(10));
    g_editorControls = g_editorTexts ||
                       QCoreApplication::arguments().contains(QStringLiteral("--editor-controls"));
    addSwitch(window);
#else
    const std::array<QLabel*, RowCount> labels = makeRows(*window);
    std::array<QString, RowCount> texts;
    for (int k = 0; k < RowCount; ++k)
        texts[static_cast<std::size_t>(k)] =
            QString::fromLatin1(RowTexts[static_cast<std::size_t>(k)]);
#if BENCH_MODE == BENCH_LABELS_TIMER
    auto* timer = new QTimer(window);
    QObject::connect(timer, &QTimer::timeout, window, [&labels, &texts] {
        for (std::size_t k = 0; k < labels.size(); ++k) labels[k]->setText(texts[k]);
    });
    timer->start(100);
#else
    (void)labels;
#endif
#endif
    window->show();

    if (const char* quitAfter = std::getenv("QUORVEL_BENCH_QUIT_AFTER_MS"); quitAfter && *quitAfter)
        QTimer::singleShot(std::atoi(quitAfter), &app, &QCoreApplication::quit);
    return QApplication::exec();
}
