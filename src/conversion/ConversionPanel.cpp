// The conversion panels: their settings, their layout in twips and their handlers.
#include "conversion/ConversionPanel.h"

#include <optional>
#include <string>

#include "app/GuardedSteps.h"
#include "conversion/ComputeEquivalents.h"
#include "conversion/FigureText.h"
#include "currency/RateStore.h"
#include "printing/PrintRequest.h"
#include "ui/Controls.h"
#include "ui/Figures.h"
#include "ui/Flags.h"
#include "ui/Fonts.h"
#include "ui/Keypad.h"
#include "ui/Text.h"
#include "ui/WindowFrame.h"

namespace quorvel {
namespace {

// The titles keep their runs of blanks: they place the line breaks inside the narrow label, and
// the euro panel's title ends with one blank. The dollar panel spells its euro row "EUR -Euro";
// the mark panel's euro caption starts 60 twips further left.
constexpr std::array<PanelSettings, 4> Panels{{
    {EUR, "frmEuro", "Euro", "Equivalence  des autres  monnaies par  rapport  à   l'   Euro ",
     "EUR - Euro", 135, "EUR - Euro", 3480, 1515, Opener::Euro},
    {FFR, "frmFranc", "Franc", "Equivalence  des autres  monnaies par  rapport     au Franc",
     "FFR - Franc", 120, "EUR - Euro", 3480, 1575, Opener::Franc},
    {USD, "frmEtats", "Dollar", "Equivalence  des autres  monnaies par  rapport     au Dollar",
     "USD - Dollar", 120, "EUR -Euro", 3480, 1515, Opener::Etats},
    {DEM, "frmAllem", "Deutsche Mark",
     "Equivalence  des autres  monnaies par  rapport      au Deutsche Mark", "100 DEM - D Mark",
     120, "EUR - Euro", 3420, 1515, Opener::Allem},
}};

// Layout in twips.
constexpr int ClientWidth = 6765;
constexpr int ClientHeight = 6900;
constexpr int RowPitch = 360;
constexpr int ValueLeft = 2040;
constexpr int ValueWidth = 1335;
constexpr int WideValueWidth = 1355;  // lblITL
constexpr int ValueHeight = 315;
constexpr int CaptionLeft = 3480;
constexpr int CaptionWidth = 1515;
constexpr int WideCaptionWidth = 1575;  // "FFR - Franc"
constexpr int CaptionHeight = 255;
constexpr int FlagLeft = 5040;
constexpr int FlagSize = 480;
constexpr int CountryLeft = 5640;
constexpr int CountryWidth = 1035;

// Placed 7 8 9, 4 5 6, 1 2 3, then 0 beside C and the decimal key; made Number(0) to Number(9),
// then C and the decimal key.
// clang-format off
constexpr KeypadGrid KeyGrid{.left = 240, .top = 2580, .pitch = 540, .keySide = 435, .cells = {{
    numberKey(0, 0, 3),
    numberKey(1, 0, 2), numberKey(2, 1, 2), numberKey(3, 2, 2),
    numberKey(4, 0, 1), numberKey(5, 1, 1), numberKey(6, 2, 1),
    numberKey(7, 0, 0), numberKey(8, 1, 0), numberKey(9, 2, 0),
    cancelKey(1, 3),    decimalKey(2, 3),
}}};
// clang-format on

LabelStyle styled(Qt::Alignment alignment, Border border, const QFont& font) {
    LabelStyle style;
    style.alignment = alignment;
    style.border = border;
    style.font = font;
    return style;
}

}  // namespace

const PanelSettings& panelSettings(int basePosition) {
    for (const PanelSettings& panel : Panels)
        if (panel.base == basePosition) return panel;
    Q_ASSERT_X(false, "panelSettings", "a panel's base is EUR, FFR, USD or DEM");
    return Panels[0];
}

ConversionPanel::ConversionPanel(int basePosition, AppContext& context, Navigator& navigator)
    : m_settings(panelSettings(basePosition)),
      m_context(context),
      m_navigator(navigator),
      m_commands(*this),
      m_entry(context.separator) {
    setupFixedWindow(*this, QLatin1String(m_settings.objectName),
                     QString::fromUtf8(m_settings.caption), ClientWidth, ClientHeight);

    buildRows();
    buildLeftColumn();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));

    wire();
    onLoad();
    // Every change of the amount draws its rows at once, with the readout, in the same paint.
    // Connected once the opening is over: the opening's keypad comes before its rates, and the
    // first tick fills the rows from the rates just read.
    connect(keys, &Keypad::readoutChanged, this, &ConversionPanel::showEquivalents);
    // The rows' figures would have their glyphs rasterised by the first key's paint; the first
    // tick, after the opening's paint, does it once, off screen.
    connect(
        Timer1, &QTimer::timeout, this,
        [this] {
            warmGlyphs(valueLabels[0]->font(),
                       QStringLiteral("0123456789") + qs(m_context.separator), devicePixelRatio());
        },
        Qt::SingleShotConnection);
}

void ConversionPanel::buildRows() {
    const QFont font = defaultFont();
    const LabelStyle valueStyle = styled(Qt::AlignRight | Qt::AlignVCenter, Border::Single, font);
    const LabelStyle textStyle = styled(Qt::AlignLeft | Qt::AlignTop, Border::None, font);

    const std::array<int, RateCount> order = panelRowOrder(m_settings.base);
    for (std::size_t k = 0; k < order.size(); ++k) {
        const CurrencyInfo& currency = currencyAt(order[k]);
        const QString code = qs(currency.code);
        const int top = RowPitch * static_cast<int>(k);

        QString caption = qs(currency.caption);
        int captionLeft = CaptionLeft;
        int captionWidth = currency.position == FFR ? WideCaptionWidth : CaptionWidth;
        if (currency.position == EUR) {
            caption = QString::fromUtf8(m_settings.euroCaption);
            captionLeft = m_settings.euroCaptionLeft;
            captionWidth = m_settings.euroCaptionWidth;
        }

        const int valueWidth = currency.code == "ITL" ? WideValueWidth : ValueWidth;
        QLabel* value = makeLabel(this, qs(currency.valueLabel), QString(), ValueLeft, top,
                                  valueWidth, ValueHeight, valueStyle);
        // A value label keeps its text as accessible name, so its value stays readable; the
        // description names its row.
        value->setAccessibleDescription(caption);
        valueLabels[k] = value;

        captionLabels[k] = makeLabel(this, QStringLiteral("caption") + code, caption, captionLeft,
                                     top + 60, captionWidth, CaptionHeight, textStyle);
        flagPictures[k] =
            makePicture(this, QStringLiteral("flag") + code, flagPixmap(currency.flag), FlagLeft,
                        top - 60, FlagSize, FlagSize, qs(currency.country));
        countryLabels[k] = makeLabel(this, QStringLiteral("country") + code, qs(currency.country),
                                     CountryLeft, top + 60, CountryWidth, CaptionHeight, textStyle);
    }
}

void ConversionPanel::buildLeftColumn() {
    const CurrencyInfo& base = currencyAt(m_settings.base);
    baseFlag = makePicture(this, QStringLiteral("flagBase"), flagPixmap(base.flag), 780,
                           m_settings.flagTop, FlagSize, FlagSize, qs(base.country));

    LabelStyle titleStyle = styled(Qt::AlignHCenter | Qt::AlignTop, Border::None, uiFont(9.75));
    titleStyle.wrap = true;
    Label39 = makeLabel(this, QStringLiteral("Label39"), QString::fromUtf8(m_settings.title), 240,
                        720, 1515, 1455, titleStyle);

    // "." is only the design caption: the opening puts the locale's separator on the key.
    keys = new Keypad(this, KeyGrid, defaultFont(), m_entry, m_commands, QStringLiteral("."));

    LabelStyle keyedStyle = styled(Qt::AlignHCenter | Qt::AlignTop, Border::None, defaultFont());
    keyedStyle.background = QColor(0xC0, 0xC0, 0xC0);
    Label40 =
        makeLabel(this, QStringLiteral("Label40"), QString::fromUtf8(m_settings.keyedCurrency), 240,
                  4680, 1515, 195, keyedStyle);

    LabelStyle readoutStyle = styled(Qt::AlignRight | Qt::AlignVCenter, Border::Single, uiFont(12));
    readoutStyle.text = QColor(0x00, 0xFF, 0x00);
    readoutStyle.background = QColor(Qt::black);
    Readout = makeLabel(this, QStringLiteral("Readout"), QStringLiteral("0."), 240, 4860, 1575, 375,
                        readoutStyle);
    Readout->setAccessibleDescription(Label40->text());

    cmdImprimer = makeButton(this, QStringLiteral("cmdImprimer"), QStringLiteral("&Imprimer"), 420,
                             5520, 1215, 375, defaultFont());
    cmdQuitter = makeButton(this, QStringLiteral("cmdQuitter"), QStringLiteral("&Quitter"), 420,
                            6240, 1215, 375, defaultFont());

    // Tab order: Quitter, Imprimer, the digits 0 to 9, C, the decimal key; Quitter starts.
    QWidget* previous = cmdQuitter;
    auto chain = [&previous](QWidget* next) {
        QWidget::setTabOrder(previous, next);
        previous = next;
    };
    chain(cmdImprimer);
    for (QPushButton* key : keys->digitButtons()) chain(key);
    chain(keys->cancelButton());
    chain(keys->decimalButton());
    cmdQuitter->setFocus();
}

void ConversionPanel::wire() {
    m_figures = new Figures(*this, m_commands);
    for (QLabel* value : valueLabels) m_figures->add(value);
    m_figures->add(Readout);
    m_figures->offerTable([this] {
        return qs(panelTable(m_settings.base, m_entry.Readout, m_context.separator, m_shownTexts));
    });
    connect(Timer1, &QTimer::timeout, this, &ConversionPanel::onTimer1Tick);
    connect(keys, &Keypad::readoutChanged, Readout, &QLabel::setText);
    m_commands.command(cmdImprimer, [this] { onCmdImprimerClicked(); });
    m_commands.command(cmdQuitter, [this] { onCmdQuitterClicked(); });
    m_commands.standardKey(QKeySequence::Print, cmdImprimer);
    m_commands.standardKey(QKeySequence::Close, cmdQuitter);
    m_commands.standardKey(QKeySequence::Quit, cmdQuitter);
    keys->takeEntryKeys(*m_figures, m_context.clipboard);
}

void ConversionPanel::onLoad() {
    move(centredPosition(frameGeometry().size(), m_context.screen.size()).x(), y());
    move(x(), centredPosition(frameGeometry().size(), m_context.screen.size()).y());
    centreWhenFramed(*this, m_context.screen);
    Timer1->start(100);
    m_entry.initialise();
    GuardedSteps(m_context.dialogs).step([this] {
        return LoadRates(m_context.rateStore, m_context.folder);
    });
}

void ConversionPanel::onTimer1Tick() {
    // Looked at again on every tick, visible or hidden: the rates may have changed meanwhile.
    showEquivalents();
}

void ConversionPanel::showEquivalents() {
    const std::optional<std::array<std::string, RateCount>> texts = m_equivalents.changed(
        m_context.rateStore, m_settings.base, m_entry.Readout, m_context.separator);
    if (!texts) return;  // the rates and the amount of the last computation: its rows stand
    // Only a row whose text changed goes to its label: turning the nineteen texts into the
    // toolkit's strings would cost more than computing them.
    for (std::size_t k = 0; k < texts->size(); ++k) {
        if ((*texts)[k] == m_shownTexts[k]) continue;
        m_shownTexts[k] = (*texts)[k];
        valueLabels[k]->setText(qs((*texts)[k]));
    }
}

void ConversionPanel::onCmdImprimerClicked() {
    // The sheet's rows follow the panel's own row order.
    fillPrintRequest(m_context.printRequest, m_settings.openerId, m_shownTexts);
    m_navigator.coverWithSheet(*this, Navigator::Cover::HideFirst);
}

void ConversionPanel::onCmdQuitterClicked() {
    Timer1->stop();
    m_navigator.replaceWithMain(*this);
}

}  // namespace quorvel
