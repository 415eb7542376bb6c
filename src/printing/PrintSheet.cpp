// The print sheet: its layout in twips, its Load and its two buttons.
#include "printing/PrintSheet.h"

#include <QImage>
#include <QPalette>

#include "app/GuardedSteps.h"
#include "printing/PrintRequest.h"
#include "ui/Controls.h"
#include "ui/Fonts.h"
#include "ui/Text.h"
#include "ui/WindowFrame.h"

namespace quorvel {
namespace {

// Layout in twips.
constexpr int ClientWidth = 5685;
constexpr int ClientHeight = 7320;
constexpr int RowPitch = 300;
constexpr int CountryLeft = 60;
constexpr int CountryWidth = 1455;
constexpr int TextTop = 900;  // country and caption of row 1
constexpr int TextHeight = 255;
constexpr int FigureLeft = 1560;
constexpr int FigureTop = 840;  // figure box of row 1
constexpr int FigureWidth = 1815;
constexpr int FigureHeight = 315;
constexpr int CaptionLeft = 3420;
constexpr int CaptionWidth = 2175;
constexpr int ButtonTop = 6720;
constexpr int ButtonWidth = 1215;
constexpr int ButtonHeight = 375;
constexpr double FontSize = 9.75;

// Rows 1..3 are filled by the opener; the fixed rows start with BEF.
constexpr int FirstFixedRow = 4;

// Label25, the caption of row 6, keeps the system's window colours: the sheet is printed so.
constexpr int SystemColouredCaptionRow = 6;

LabelStyle styled(Qt::Alignment alignment, const QFont& font) {
    LabelStyle style;
    style.alignment = alignment;
    style.font = font;
    return style;
}

// A label drawn in the system's window background and window text colours, which follow the
// desktop's palette rather than the sheet's white.
void useSystemWindowColours(QLabel& label) {
    label.setBackgroundRole(QPalette::Base);
    label.setForegroundRole(QPalette::Text);
    label.setAutoFillBackground(true);
}

QString labelName(int number) { return QStringLiteral("Label%1").arg(number); }

}  // namespace

PrintSheet::PrintSheet(AppContext& context, Navigator& navigator)
    : m_context(context), m_navigator(navigator), m_commands(*this) {
    setupFixedWindow(*this, QStringLiteral("frmImprimer"), QStringLiteral("Impression"),
                     ClientWidth, ClientHeight);
    paintBackgroundWhite(*this);
    setFont(uiFont(FontSize, true));

    LabelStyle titleStyle = styled(Qt::AlignHCenter | Qt::AlignTop, uiFont(FontSize, true, true));
    titleStyle.text = QColor(Qt::black);
    titleStyle.background = QColor(Qt::white);
    titleStyle.wrap = true;
    Label39 =
        makeLabel(this, QStringLiteral("Label39"), QString(), 1080, 120, 3555, 495, titleStyle);

    buildRows();

    cmdAnnuler = makeButton(this, QStringLiteral("cmdAnnuler"), QStringLiteral("&Annuler"), 1080,
                            ButtonTop, ButtonWidth, ButtonHeight, defaultFont());
    cmdImprimer = makeButton(this, QStringLiteral("cmdImprimer"), QStringLiteral("&Imprimer"), 3360,
                             ButtonTop, ButtonWidth, ButtonHeight, defaultFont());

    wire();
    onLoad();
}

void PrintSheet::buildRows() {
    LabelStyle countryStyle = styled(Qt::AlignRight | Qt::AlignTop, uiFont(FontSize));
    countryStyle.background = QColor(Qt::white);
    LabelStyle captionStyle = styled(Qt::AlignLeft | Qt::AlignTop, uiFont(FontSize));
    captionStyle.background = QColor(Qt::white);
    LabelStyle figureStyle = styled(Qt::AlignRight | Qt::AlignVCenter, uiFont(FontSize, true));
    figureStyle.border = Border::Single;

    for (int row = 1; row <= RateCount; ++row) {
        const std::size_t k = static_cast<std::size_t>(row - 1);
        // The figure boxes keep the names of the design's rows (lblFFR, lblUSD, lblDEM on rows
        // 1..3) whatever currency the opener puts there.
        const CurrencyInfo& designed = currencyAt(row);
        const bool fixed = row >= FirstFixedRow;
        const int textTop = TextTop + RowPitch * (row - 1);

        countryLabels[k] = makeLabel(this, labelName(row), fixed ? qs(designed.country) : QString(),
                                     CountryLeft, textTop, CountryWidth, TextHeight, countryStyle);

        QLabel* figure =
            makeLabel(this, qs(designed.valueLabel), QString(), FigureLeft,
                      FigureTop + RowPitch * (row - 1), FigureWidth, FigureHeight, figureStyle);
        useSystemWindowColours(*figure);
        if (fixed) figure->setAccessibleDescription(qs(designed.printCaption));
        figureBoxes[k] = figure;

        QLabel* caption = makeLabel(this, labelName(RateCount + row),
                                    fixed ? qs(designed.printCaption) : QString(), CaptionLeft,
                                    textTop, CaptionWidth, TextHeight, captionStyle);
        if (row == SystemColouredCaptionRow) useSystemWindowColours(*caption);
        captionLabels[k] = caption;
    }
}

void PrintSheet::wire() {
    // A closed sheet never prints a page after Annuler nor brings the opener back twice.
    m_commands.command(cmdAnnuler, [this] { onCmdAnnulerClicked(); });
    m_commands.command(cmdImprimer, [this] { onCmdImprimerClicked(); });
    m_commands.standardKey(QKeySequence::Cancel, cmdAnnuler);
    m_commands.standardKey(QKeySequence::Print, cmdImprimer);
}

void PrintSheet::onLoad() {
    centreOnScreen(*this, m_context.screen);
    const PrintRequest& request = m_context.printRequest;
    for (std::size_t k = 0; k < request.countryNames.size(); ++k)
        countryLabels[k]->setText(QString::fromStdString(request.countryNames[k]));
    for (std::size_t k = 0; k < request.currencyCaptions.size(); ++k) {
        const QString caption = QString::fromStdString(request.currencyCaptions[k]);
        captionLabels[k]->setText(caption);
        figureBoxes[k]->setAccessibleDescription(caption);
    }
    Label39->setText(QString::fromStdString(request.sheetTitle));
    for (std::size_t k = 0; k < request.valueTexts.size(); ++k)
        figureBoxes[k]->setText(QString::fromStdString(request.valueTexts[k]));
}

void PrintSheet::goBack() {
    PrintRequest& request = m_context.printRequest;
    if (request.openerId == Opener::None) return;
    request.openerId = Opener::None;
    m_navigator.uncover(*this);
}

void PrintSheet::onCmdAnnulerClicked() { goBack(); }

void PrintSheet::onCmdImprimerClicked() {
    cmdAnnuler->hide();
    cmdImprimer->hide();
    // The image of the client area as it now shows: title and rows, the buttons hidden.
    GuardedSteps(m_context.dialogs).step([this] {
        return m_context.printer.printPage(grab().toImage());
    });
    goBack();
}

}  // namespace quorvel
