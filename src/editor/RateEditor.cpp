// frmMiseajour: the rate editor window, wired to its state and to the rate store.
#include "editor/RateEditor.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QPalette>
#include <QUrl>
#include <utility>

#include "app/GuardedSteps.h"
#include "editor/RateImport.h"
#include "printing/PrintRequest.h"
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

std::size_t at(int row) { return static_cast<std::size_t>(row - 1); }

// Twips of row n's controls: the rows are 360 apart, the option buttons of rows 11 to 19 sit
// 60 twips higher within their rows than those of rows 1 to 10.
int rowTop(int row) { return 360 * (row - 1); }
int optionTop(int row) { return row <= 10 ? 60 + rowTop(row) : rowTop(row); }

// 7 8 9, 4 5 6, 1 2 3, then 0, C and the decimal key. The decimal key's "," is the design
// caption; the opening replaces it by the locale's separator.
// clang-format off
constexpr KeypadGrid KeyGrid{.left = 180, .top = 2520, .pitch = 540, .keySide = 435, .cells = {{
    numberKey(7, 0, 0), numberKey(8, 1, 0), numberKey(9, 2, 0),
    numberKey(4, 0, 1), numberKey(5, 1, 1), numberKey(6, 2, 1),
    numberKey(1, 0, 2), numberKey(2, 1, 2), numberKey(3, 2, 2),
    numberKey(0, 0, 3), cancelKey(1, 3),    decimalKey(2, 3),
}}};
// clang-format on

constexpr int CaptionMinStretch = 90;

const QColor Selected(255, 0, 0);
const QColor Unselected(0, 0, 0);

// The one local file a drag brings, or an empty text when it brings none or several.
QString droppedFile(const QMimeData* data) {
    if (!data || !data->hasUrls()) return {};
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.constFirst().isLocalFile()) return {};
    return urls.constFirst().toLocalFile();
}

QString modulePath(const std::filesystem::path& module) {
    return module.empty() ? QString() : QFile::decodeName(module.c_str());
}

}  // namespace

const QString RateEditor::ImportEntry = QStringLiteral("&Importer les cours BCE…");
const QString RateEditor::DownloadEntry = QStringLiteral("&Télécharger les cours BCE");
const QString RateEditor::DownloadText = QStringLiteral("Téléchargement des cours de la BCE…");

const QString RateEditor::ExplanationText = QStringLiteral(
    "Modification  et enregistrement de la valeur des autres monnaies par rapport à l'EURO.");

// The question is indented by five blanks.
const QString RateEditor::QuitQuestion = QStringLiteral("     Enregistrer avant de quitter ?");

RateEditor::RateEditor(AppContext& context, Navigator& navigator)
    : m_context(context),
      m_navigator(navigator),
      m_commands(*this),
      m_state(context.separator),
      m_entry(m_state, context.rateStore) {
    setupFixedWindow(*this, QStringLiteral("frmMiseajour"),
                     QStringLiteral("Modification des taux de change"), 6465, 6900);
    paintBackgroundWhite(*this);
    // A file of the bank's rates dropped on the window is imported.
    setAcceptDrops(true);
    m_downloadBoxDelay.setSingleShot(true);
    m_downloadBoxDelay.setInterval(DownloadBoxDelayMs);
    QObject::connect(&m_downloadBoxDelay, &QTimer::timeout, this, [this] { showDownloadBox(); });

    build();
    wire();
    setFocusOrder();
    onLoad();
}

void RateEditor::build() {
    const QFont font = defaultFont();
    // The window paints itself white, so the labels on it draw no background of their own:
    // filled, each would be an opaque child whose region every paint of the window works out.
    LabelStyle onWhite;
    onWhite.font = font;
    // Made in this order, which is the order of the window's children that accessibility reads.
    for (int row = 1; row <= RateCount; ++row) buildRow(row, onWhite);
    buildLeftColumn(onWhite);
}

void RateEditor::buildRow(int row, const LabelStyle& onWhite) {
    const QFont& font = onWhite.font;
    const CurrencyInfo& currency = currencyAt(row);
    const std::size_t i = at(row);

    auto* option = new QRadioButton(this);
    option->setObjectName(QStringLiteral("Option%1").arg(row));
    option->setGeometry(twipsRect(1860, optionTop(row), 195, 255));
    option->setAutoExclusive(true);
    option->setAccessibleName(qs(currency.caption));
    Option[i] = option;

    // The figure keeps the default background that the window's white does not change.
    auto* rate = new RateLabel(this);
    rate->setObjectName(qs(currency.valueLabel));
    rate->setGeometry(twipsRect(2160, rowTop(row), 735, 315));
    rate->setFont(font);
    rate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rate->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    rate->setLineWidth(1);
    // The window keeps the application's palette (its white is painted), so a label that
    // fills its background shows the default face colour.
    rate->setAutoFillBackground(true);
    // Its accessible name stays its text, the rate; the description names its row.
    rate->setAccessibleDescription(qs(currency.caption));
    rateLabels[i] = rate;

    captions[i] = makeLabel(this, QStringLiteral("Label%1").arg(row), qs(currency.caption), 3000,
                            60 + rowTop(row), row == 1 ? 1575 : 1515, 255, onWhite);
    flags[i] = makePicture(this, QStringLiteral("Image%1").arg(row), flagPixmap(currency.flag),
                           4560, -60 + rowTop(row), 480, 480, qs(currency.country));
    countries[i] = makeLabel(this, QStringLiteral("Label%1").arg(RateCount + row),
                             qs(currency.country), 5160, 60 + rowTop(row), 1035, 255, onWhite);
    // A few captions are a pixel or two wider than their labels in this font: they are drawn
    // a little narrower rather than cut.
    for (QLabel* label : {captions[i], countries[i]})
        label->setFont(condensedToFit(label->font(), label->text(), label->contentsRect().width(),
                                      CaptionMinStretch));
}

void RateEditor::buildLeftColumn(const LabelStyle& onWhite) {
    const QFont& font = onWhite.font;
    emblem = makePicture(this, QStringLiteral("Image20"), emblemPixmap(), 720, 60, 480, 480,
                         qs(currencyAt(EUR).country));

    LabelStyle text = onWhite;
    text.font = uiFont(9.75);
    text.alignment = Qt::AlignHCenter | Qt::AlignTop;
    text.wrap = true;
    explanation =
        makeLabel(this, QStringLiteral("Label39"), ExplanationText, 180, 660, 1515, 1455, text);

    keys = new Keypad(this, KeyGrid, font, m_entry, m_commands, QStringLiteral(","));

    cmdImprimer = makeButton(this, QStringLiteral("cmdImprimer"), QStringLiteral("&Imprimer"), 360,
                             4920, 1215, 375, font);
    cmdEnregistrer = makeButton(this, QStringLiteral("cmdEnregistrer"),
                                QStringLiteral("&Enregistrer"), 360, 5520, 1215, 375, font);
    cmdQuitter = makeButton(this, QStringLiteral("cmdQuitter"), QStringLiteral("&Quitter"), 360,
                            6120, 1215, 375, font);

    LabelStyle hidden;
    hidden.font = font;
    hidden.alignment = Qt::AlignRight | Qt::AlignVCenter;
    Readout = makeLabel(this, QStringLiteral("Readout"), QStringLiteral("0."), 60, 6480, 1815, 375,
                        hidden);
    Readout->setVisible(false);
}

void RateEditor::wire() {
    for (int row = 1; row <= RateCount; ++row)
        m_commands.connectChoice(Option[at(row)], [this, row] { onOptionClicked(row); });
    // A digit, Backspace or a paste marks the rates keyed and writes into the selected row only;
    // C puts the selected row back as stored.
    connect(keys, &Keypad::keyed, this, &RateEditor::showLabels);
    connect(keys, &Keypad::readoutChanged, Readout, &QLabel::setText);
    m_commands.command(cmdEnregistrer, [this] { onCmdEnregistrerClicked(); });
    m_commands.command(cmdImprimer, [this] { onCmdImprimerClicked(); });
    m_commands.command(cmdQuitter, [this] { onCmdQuitterClicked(); });
    m_commands.standardKey(QKeySequence::Save, cmdEnregistrer);
    m_commands.standardKey(QKeySequence::Print, cmdImprimer);
    m_commands.standardKey(QKeySequence::Close, cmdQuitter);
    m_commands.standardKey(QKeySequence::Quit, cmdQuitter);
    // The selected row's rate in and out, through the entry as the keys change it.
    m_figures = new Figures(*this, m_commands);
    for (RateLabel* rate : rateLabels) {
        m_figures->add(rate, [](const QLabel& label) {
            const auto& drawn = static_cast<const RateLabel&>(label);
            return FigurePlace{drawn.textArea(), drawn.shownFont(), drawn.shownText()};
        });
    }
    keys->takeEntryKeys(*m_figures, m_context.clipboard);
    // The central bank's rates: the context menu, and Ctrl+O for its import.
    m_commands.contextMenu([this] { onContextMenu(); });
    m_commands.standardKey(
        QKeySequence::Open, [this] { onImportEntry(); }, Commands::Keying::Nothing);
}

void RateEditor::setFocusOrder() {
    std::vector<QWidget*> order{cmdQuitter, cmdEnregistrer, cmdImprimer};
    for (QPushButton* key : keys->digitButtons()) order.push_back(key);
    for (QRadioButton* option : Option) order.push_back(option);
    order.push_back(keys->cancelButton());
    order.push_back(keys->decimalButton());
    for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
    cmdQuitter->setFocus();
}

void RateEditor::onLoad() {
    centreOnScreen(*this, m_context.screen);
    m_state.entry.initialise();
    GuardedSteps(m_context.dialogs).step([&] {
        return LoadRates(m_context.rateStore, m_context.folder);
    });
    m_state.fillLabels(m_context.rateStore);
    showLabels();
}

void RateEditor::onOptionClicked(int row) {
    m_state.select(row);
    showColours();
}

void RateEditor::onCmdEnregistrerClicked() { save(); }

void RateEditor::onCmdImprimerClicked() {
    // The editor gives way to the sheet with the rates it shows: a download would change them
    // behind it.
    cancelDownload();
    fillPrintRequest(m_context.printRequest, Opener::Miseajour, m_state.labelTexts);
    m_navigator.coverWithSheet(*this, Navigator::Cover::SheetFirst);
}

void RateEditor::onCmdQuitterClicked() {
    cancelDownload();
    if (m_state.RatesModified == 1) {
        switch (m_context.dialogs.askYesNo(QuitQuestion.toStdString(), "ATTENTION")) {
            case Answer::Yes:
                // A save that did not reach the file keeps the editor open with the keyed rates.
                if (save()) return;
                break;
            case Answer::No:
                break;
            case Answer::Dismissed:
                // Only No throws the keyed rates away: the editor stays as it was.
                return;
        }
    }
    m_navigator.replaceWithMain(*this);
}

std::optional<Failure> RateEditor::save() {
    const std::optional<Failure> failure = m_state.save(m_context.rateStore, m_context.folder);
    if (failure)
        m_context.dialogs.report(*failure);
    else
        showLabels();  // a row another program changed in the file shows the value saved
    return failure;
}

void RateEditor::showLabels() {
    for (int row = 1; row <= RateCount; ++row)
        rateLabels[at(row)]->setRateText(qs(m_state.labelTexts[at(row)]));
}

void RateEditor::showColours() {
    for (int row = 1; row <= RateCount; ++row)
        setTextColour(*rateLabels[at(row)],
                      m_state.SelectionFlags[at(row)] == 1 ? Selected : Unselected);
}

}  // namespace quorvel

namespace quorvel {

void RateEditor::onContextMenu() {
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("mnuCours"));
    QAction* importEntry = menu.addAction(ImportEntry);
    importEntry->setObjectName(QStringLiteral("mnuImporter"));
    // The menu shows the key; the window's Commands take it.
    importEntry->setShortcut(QKeySequence(QKeySequence::Open));
    importEntry->setShortcutContext(Qt::WidgetShortcut);
    QAction* downloadEntry = menu.addAction(DownloadEntry);
    downloadEntry->setObjectName(QStringLiteral("mnuTelecharger"));
    // One download at a time.
    downloadEntry->setEnabled(!m_download);
    QAction* chosen = m_commands.choose(menu);
    if (chosen == importEntry)
        onImportEntry();
    else if (chosen == downloadEntry)
        onDownloadEntry();
}

void RateEditor::onImportEntry() {
    FileChooser* chooser = m_context.reference.chooser;
    if (!chooser) {
        QApplication::beep();
        return;
    }
    const std::optional<std::filesystem::path> path = chooser->chooseRatesFile(*this);
    if (path) importFile(QFile::decodeName(path->c_str()));
}

void RateEditor::importFile(const QString& path) {
    importFetched(readReferenceFile(path, modulePath(m_context.reference.module)));
}

void RateEditor::importFetched(const FetchedFile& file) {
    if (!file.ok()) {
        m_context.dialogs.message(file.refusal.toStdString(), ImportTitle);
        return;
    }
    const ImportOutcome outcome = importReferenceRates(
        m_state,
        std::string_view(file.bytes.constData(), static_cast<std::size_t>(file.bytes.size())),
        m_context.reference.today());
    if (outcome.filled) {
        // The rows show their new rates behind the message, and the entry starts afresh.
        showLabels();
    }
    m_context.dialogs.message(outcome.message, ImportTitle);
}

void RateEditor::onDownloadEntry() {
    if (m_download) return;
    const std::string& address = m_context.reference.address;
    if (address.empty()) {
        m_context.dialogs.message("Aucune adresse de téléchargement des cours n'est connue.",
                                  ImportTitle);
        return;
    }
    DownloadLimits limits;
    limits.timeoutMs = m_context.reference.timeoutMs;
    limits.maxBytes = m_context.reference.maxBytes;
    m_download =
        startReferenceDownload(QUrl(qs(address)), limits, modulePath(m_context.reference.module));
    QObject::connect(m_download.get(), &ReferenceDownload::finished, this,
                     [this](const FetchedFile& file) { onDownloadFinished(file); });
    QObject::connect(m_download.get(), &ReferenceDownload::progress, this,
                     [this](qint64 received, qint64 total) {
                         if (m_downloadBox) m_downloadBox->setProgress(received, total);
                     });
    // A download that ends within half a second shows nothing but its message.
    m_downloadBoxDelay.start();
    setCursor(Qt::BusyCursor);
}

void RateEditor::showDownloadBox() {
    if (!m_download || m_downloadBox) return;
    m_downloadBox = new WaitBox(*this, qs(ImportTitle), DownloadText, [this] { cancelDownload(); });
    m_downloadBox->move(geometry().center() - m_downloadBox->rect().center());
    m_downloadBox->show();
}

void RateEditor::onDownloadFinished(const FetchedFile& file) {
    endDownload();
    m_arrived = file;
    applyArrived();
}

void RateEditor::applyArrived() {
    if (!m_arrived) return;
    bool applied = false;
    m_commands.guarded([this, &applied] {
        applied = true;
        const FetchedFile file = *std::exchange(m_arrived, std::nullopt);
        importFetched(file);
    })();
    // A box of the window is open (a failed save's report, say): the rates wait until it closes.
    if (!applied) QTimer::singleShot(100, this, [this] { applyArrived(); });
}

void RateEditor::cancelDownload() {
    if (!m_download) return;
    m_download->cancel();
    endDownload();
}

void RateEditor::endDownload() {
    m_downloadBoxDelay.stop();
    // A download may be ended from its own signal: it goes once that has returned.
    if (m_download) m_download.release()->deleteLater();
    // The box may be ending it from its own Annuler.
    if (m_downloadBox) {
        m_downloadBox->hide();
        m_downloadBox->deleteLater();
        m_downloadBox = nullptr;
    }
    unsetCursor();
}

void RateEditor::dragEnterEvent(QDragEnterEvent* event) {
    if (!droppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void RateEditor::dragMoveEvent(QDragMoveEvent* event) {
    if (!droppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void RateEditor::dropEvent(QDropEvent* event) {
    const QString path = droppedFile(event->mimeData());
    if (path.isEmpty()) return;
    event->acceptProposedAction();
    m_commands.guarded([this, path] { importFile(path); })();
}

}  // namespace quorvel
