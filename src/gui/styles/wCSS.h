#pragma once

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

#include "core/store/RgbColor.h"

class cButton;
class PoolDocument;
class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class SmartSplitter;
class StyleSheetEditorModel;

// "Modify Web Styles": edits the pool's two web style sheets, one at a time,
// chosen in "Styles for:": the rules of the shown sheet by selector on the
// left, the declarations of the selected rule on the right (values edited in
// place, colours with the colour picker), with the quick colour themes, Reset,
// Preview, Apply, Save and Cancel. It works on copies of both sheets: only
// Apply and Save store them in the pool, and only the sheets that were edited.
class wCSS : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(wCSS)

public:
    // Seams for the dialogs it opens.
    struct Hooks {
        // The colour picker, preset to a colour; none when cancelled.
        std::function<std::optional<RgbColor>(QWidget *parent, RgbColor initial)> chooseColor;
    };
    static Hooks &hooks();

    explicit wCSS(PoolDocument &doc, QWidget *parent = nullptr);
    ~wCSS() override;

    // The reports panel's command: the editor for the pool, its bounds from
    // and back to "CSS Styles Window", shown modally.
    static void ModifyStylesAction(PoolDocument &doc, QWidget *parent);

    StyleSheetEditorModel &model() const { return *model_; }

    QTreeWidget *lbStyleNames() const { return lbStyleNames_; }
    QTreeWidget *lbProperties() const { return lbProperties_; }
    QPushButton *bApply() const { return bApply_; }
    QPushButton *bSave() const { return bSave_; }
    QPushButton *bCancel() const { return bCancel_; }
    QPushButton *bReset() const { return bReset_; }
    QPushButton *bPreview() const { return bPreview_; }
    cButton *bAddStyle() const { return bAddStyle_; }
    cButton *bDeleteStyle() const { return bDeleteStyle_; }
    cButton *bAddProp() const { return bAddProp_; }
    cButton *bDeleteProp() const { return bDeleteProp_; }
    QCheckBox *cbColor() const { return cbColor_; }
    QLabel *stComment() const { return stComment_; }
    QComboBox *puThemes() const { return puThemes_; }
    QComboBox *puStyles() const { return puStyles_; }
    SmartSplitter *splitterCSS() const { return splitterCSS_; }
    // The splitter's place in the window (its left edge).
    int splitterPosition() const;

    // The commands, as their controls run them.
    void bAddStyle_Action();
    void bDeleteStyle_Action();
    void bAddProp_Action();
    void bDeleteProp_Action();
    void bApply_Action();
    void bSave_Action();
    void bCancel_Action();
    void bReset_Action();
    void bPreview_Action();

    void done(int result) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    class ListsArea;
    class CellDelegate;

    void CreateControls();
    QHBoxLayout *CreateTopRow();
    void CreateListButtons();
    void CreateLists();
    void CreateSplitter();
    void LayOutLists();
    void CreateComment();
    QHBoxLayout *CreateButtonRow();
    void ConnectHandlers();
    void layoutLists();
    void setSplitterPosition(int windowX);
    void LoadStylesForPopup(int row);
    void reloadStyleList();
    void showSelectedStyle();
    void selectStyleRow(int row);
    void updateButtons();
    int selectedStyle() const;
    int selectedProperty() const;
    void puThemes_Change(int row);
    void puStyles_Change(int row);
    void lbStyleNames_Change();
    void lbProperties_CellClick(QTreeWidgetItem *item, int column);
    void valueEdited(int row, const QString &text);
    // Asks for a name (and a value); false when cancelled.
    bool askName(const QString &title, const QString &namePlaceholder, QString &name,
                 const QString *valuePlaceholder, QString *value);

    PoolDocument &doc_;
    std::unique_ptr<StyleSheetEditorModel> model_;
    bool closed_ = false;
    bool filling_ = false;
    int splitterPos_ = 175; // in the lists area

    QComboBox *puStyles_ = nullptr;
    QComboBox *puThemes_ = nullptr;
    ListsArea *lists_ = nullptr;
    QHBoxLayout *propertyButtons_ = nullptr;
    QTreeWidget *lbStyleNames_ = nullptr;
    QTreeWidget *lbProperties_ = nullptr;
    cButton *bAddStyle_ = nullptr;
    cButton *bDeleteStyle_ = nullptr;
    cButton *bAddProp_ = nullptr;
    cButton *bDeleteProp_ = nullptr;
    QCheckBox *cbColor_ = nullptr;
    SmartSplitter *splitterCSS_ = nullptr;
    QLabel *stComment_ = nullptr;
    QPushButton *bPreview_ = nullptr;
    QPushButton *bReset_ = nullptr;
    QPushButton *bApply_ = nullptr;
    QPushButton *bCancel_ = nullptr;
    QPushButton *bSave_ = nullptr;
};
