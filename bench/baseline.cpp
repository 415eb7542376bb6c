// The bare Qt programs the benchmarks measure Quorvel against: one fixed window of the size of a
// conversion panel, with nothing of Quorvel in it.
//
// Built three times (BENCH_MODE):
//   BENCH_LABELS_TIMER  19 value labels that a 100 ms timer relabels with the same texts;
//   BENCH_LABELS        the same window without timer;
//   BENCH_SWITCH        an empty window of the same size with a "&Quitter" button; Alt+Q (the
//                       button's mnemonic) or Return shows a new window and closes this one.
// QUORVEL_BENCH_QUIT_AFTER_MS=N in the environment quits N ms after the first window is shown,
// so a smoke test can start each one and see it end.
#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdlib>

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

// A new window, then this one closed: the smallest switch between two windows.
void addSwitch(QWidget* window) {
    auto* quit = new QPushButton(QStringLiteral("&Quitter"), window);
    quit->setGeometry(twipsRect(420, 6240, 1215, 375));
    quit->setAutoDefault(false);
    const auto switchWindow = [window] {
        QWidget* next = makeWindow();
        addSwitch(next);
        next->show();
        window->close();
    };
    QObject::connect(quit, &QPushButton::clicked, window, switchWindow);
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
