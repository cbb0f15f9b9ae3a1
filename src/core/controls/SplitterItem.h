#pragma once

#include <QString>

class SmartSplitterModel;

// A rectangle in the coordinates of the splitter bar's parent. Sizes may be
// zero or negative: a pane squeezed past nothing keeps its exact logical size
// so that moving the bar back restores it.
struct SplitterRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const SplitterRect &, const SplitterRect &) = default;
};

// What a splitter needs to know of a control's kind to suggest how it follows.
enum class SplitterControlKind {
    Other,
    Line,
    Listbox,
    CheckBox,
    RadioButton,
    EditField, // a multi-line text area
    PopupMenu,
    GroupBox,
    PagePanel,
    TabPanel,
    StaticText,
    Separator,
    Rectangle,
    Placard,
    ImageWell,
    Canvas,
    SmartSplitter,
};

struct SplitterControlTraits {
    SplitterControlKind kind = SplitterControlKind::Other;
    bool lockLeft = false;
    bool lockRight = false;
    bool lockTop = false;
    bool lockBottom = false;
    bool multiLine = false;
    bool scrollBarVertical = false;
    bool scrollBarHorizontal = false;
};

// One control of the window that holds a splitter, as the splitter sees it.
class SplitterItem {
public:
    virtual ~SplitterItem();
    virtual SplitterRect geometry() const = 0;
    virtual void setGeometry(const SplitterRect &rect) = 0;
    virtual bool isVisible() const = 0;
    virtual void setVisible(bool visible) = 0;
    virtual SplitterControlTraits traits() const = 0;
    // The container control this one lies in; none when it lies directly in
    // the window area that holds the bar.
    virtual SplitterItem *parentItem() const = 0;
    // The splitter model when this control is itself a splitter bar.
    virtual SmartSplitterModel *splitter() const { return nullptr; }
    virtual QString name() const = 0;
};

// The window (or panel) that holds a splitter bar.
class SplitterHost {
public:
    virtual ~SplitterHost();
    virtual int windowWidth() const = 0;
    virtual int windowHeight() const = 0;
    // Every control of the window, containers before what they contain.
    virtual QList<SplitterItem *> members() const = 0;
    // A modal warning (only when the bar's showWarningsDialogs is on).
    virtual void warn(const QString &message) = 0;
};
