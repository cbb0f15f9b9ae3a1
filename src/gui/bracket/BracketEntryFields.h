#pragma once

#include <QObject>

#include "core/bracket/BracketLayout.h"

class BracketEditorModel;
class ccBracketInfo;
class EntryClass;
class PoolDocument;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class ResultsUploadCommand;
class ResultsUploader;

// The shown entry's fields on the bracket canvas: name and e-mail with their
// labels, the info panel and its "More Info..." button, the ZiviRaz flag, the
// paid mark and the tiebreaker; and the results controls beside them (the
// Results and Upload Results buttons, the status line and its progress bar).
// What is typed goes into the entry shown at once; the controls lie on the
// canvas and scroll with it.
class BracketEntryFields : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BracketEntryFields)

public:
    // Makes the controls on canvas.
    BracketEntryFields(QWidget *canvas, QObject *parent);

    // Takes the pool and the editor model (whose shown entry the fields edit).
    void Initialize(PoolDocument &doc, BracketEditorModel &model);
    // The uploader the Upload Results button asks (not owned).
    void setResultsUploader(ResultsUploader &uploader) { uploader_ = &uploader; }

    QLineEdit *efName() const { return efName_; }
    QLineEdit *efEmail() const { return efEmail_; }
    QLineEdit *efTiebreaker() const { return efTiebreaker_; }
    QLabel *stFld(int i) const { return i == 0 ? stFld1_ : stFld2_; }
    QLabel *stTiebreaker() const { return stTiebreaker_; }
    QLabel *stPaid() const { return stPaid_; }
    QLabel *socket_status() const { return socketStatus_; }
    QProgressBar *socket_pb() const { return socketPb_; }
    QCheckBox *cbZiviRaz() const { return cbZiviRaz_; }
    QPushButton *bbMoreInfo() const { return bbMoreInfo_; }
    QPushButton *bbUpdate() const { return bbUpdate_; }
    QPushButton *bUploadResults() const { return bUploadResults_; }
    ccBracketInfo *ccInfo() const { return ccInfo_; }

    // The entry's texts and flags into the fields (the caller marks the
    // entry as loading, so nothing is written back); reset empties them.
    void showEntry(const EntryClass &entry, int index);
    void reset();
    // Empties the tiebreaker field without storing the empty text.
    void clearTiebreakerQuietly();
    // The tiebreaker follows the bracket's layout.
    void placeTiebreaker(const BracketLayout::LabelTops &tops);
    // The upload button, centred under the scoreboard.
    void centreUploadUnder(const QRect &scoreboard);
    void clearStatus();

signals:
    // The manager ticked or cleared the ZiviRaz box.
    void ziviRazClicked(bool on);
    // "More Info..." showed or hid the info panel.
    void infoPanelToggled(bool shown);
    void downloadRequested();
    // The name or e-mail field received the focus.
    void fieldFocused(QWidget *field);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void findControls(QWidget *canvas);
    // The index of the entry the fields write to, -1 for none.
    int editedEntry() const;
    void efName_TextChange();
    void efEmail_TextChange();
    void efTiebreaker_TextChange();
    void cbZiviRaz_Action();
    void bbMoreInfo_Action();
    void bUploadResults_Action();
    void showPaidState();

    PoolDocument *doc_ = nullptr;
    BracketEditorModel *model_ = nullptr;
    QLineEdit *efName_ = nullptr;
    QLineEdit *efEmail_ = nullptr;
    QLabel *stFld2_ = nullptr;
    QLabel *stFld1_ = nullptr;
    QLabel *stTiebreaker_ = nullptr;
    QLineEdit *efTiebreaker_ = nullptr;
    QLabel *socketStatus_ = nullptr;
    QProgressBar *socketPb_ = nullptr;
    QPushButton *bbMoreInfo_ = nullptr;
    QPushButton *bbUpdate_ = nullptr;
    QCheckBox *cbZiviRaz_ = nullptr;
    QLabel *stPaid_ = nullptr;
    QPushButton *bUploadResults_ = nullptr;
    ccBracketInfo *ccInfo_ = nullptr;
    ResultsUploader *uploader_ = nullptr;
    ResultsUploadCommand *upload_ = nullptr;
};
