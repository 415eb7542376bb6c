// frmMiseajour: the rate editor, where the nineteen rates are selected, keyed, saved and printed.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <array>
#include <memory>
#include <optional>

#include "app/AppContext.h"
#include "app/Navigator.h"
#include "currency/CurrencyTable.h"
#include "editor/RateEditorState.h"
#include "editor/RateLabel.h"
#include "ui/Commands.h"
#include "ui/Figures.h"
#include "ui/Keypad.h"
#include "ui/ReferenceFiles.h"
#include "ui/WaitBox.h"

namespace quorvel {

struct LabelStyle;

class RateEditor final : public QWidget {
    Q_OBJECT
public:
    // Builds the window and runs its opening: the rates file is read into the store and the
    // labels are filled, every failure reported.
    RateEditor(AppContext& context, Navigator& navigator);

    // The explanatory text, with its two blanks after the first word.
    static const QString ExplanationText;
    // The question asked by Quitter while keyed rates are unsaved (five leading blanks).
    static const QString QuitQuestion;

    // The entries of the window's context menu, which bring the central bank's rates in.
    static const QString ImportEntry;
    static const QString DownloadEntry;
    // What the box of a download says.
    static const QString DownloadText;
    // How long a download runs before its box shows.
    static constexpr int DownloadBoxDelayMs = 500;

    const RateEditorState& state() const { return m_state; }
    // True while a download runs.
    bool downloading() const { return m_download != nullptr; }

    void onLoad();
    void onOptionClicked(int row);
    void onCmdEnregistrerClicked();
    void onCmdImprimerClicked();
    void onCmdQuitterClicked();
    // The context menu's entries (Ctrl+O imports too).
    void onImportEntry();
    void onDownloadEntry();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void build();
    void buildRow(int row, const LabelStyle& onWhite);
    void buildLeftColumn(const LabelStyle& onWhite);
    void wire();
    void setFocusOrder();
    // The save of Enregistrer and of the quit question: the failure, reported, when the file was
    // not written.
    std::optional<Failure> save();
    void showLabels();
    void showColours();
    void onContextMenu();
    // Reads the file at `path` and imports it.
    void importFile(const QString& path);
    // A file read or downloaded: its rates into the rows, or why not, in a message.
    void importFetched(const FetchedFile& file);
    void onDownloadFinished(const FetchedFile& file);
    // Applies the download that arrived as soon as the window takes a command again.
    void applyArrived();
    // Stops the download under way, if any, with no message; its box and busy cursor go.
    void cancelDownload();
    void endDownload();
    void showDownloadBox();

    // Rows 1..19 in table order (FFR .. JPY) at index row - 1.
    std::array<QRadioButton*, RateCount> Option{};   // Option1 .. Option19
    std::array<RateLabel*, RateCount> rateLabels{};  // lblFFR .. lblJPY
    std::array<QLabel*, RateCount> captions{};
    std::array<QLabel*, RateCount> flags{};
    std::array<QLabel*, RateCount> countries{};
    QLabel* emblem;
    QLabel* explanation;
    Keypad* keys;  // Number(0) .. Number(9), Cancel and Decimal
    QPushButton* cmdImprimer;
    QPushButton* cmdEnregistrer;
    QPushButton* cmdQuitter;
    QLabel* Readout;  // never visible: the entry being keyed

    AppContext& m_context;
    Navigator& m_navigator;
    Commands m_commands;
    Figures* m_figures = nullptr;
    RateEditorState m_state;
    SelectedRateEntry m_entry;  // what the keys key: m_state's selected rate
    std::unique_ptr<ReferenceDownload> m_download;
    QTimer m_downloadBoxDelay;
    QPointer<WaitBox> m_downloadBox;
    // A download's result that came while the window took no command (a box open).
    std::optional<FetchedFile> m_arrived;
};

}  // namespace quorvel
