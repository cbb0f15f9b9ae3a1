#pragma once

#include <QMainWindow>

// Base of the windows listed in the Window menu (main window, preferences,
// template editor, viewer, documentation browser). When it first shows it
// enters the Window menu, then runs Open(); while it is in front the enabling
// pass enables Minimize, and Zoom when it has a maximise button, then runs
// EnableMenuItems(). It handles "WindowMinimize" and "WindowZoom".
class WindowMenuWindow : public QMainWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WindowMenuWindow)

public:
    explicit WindowMenuWindow(QWidget *parent = nullptr);
    ~WindowMenuWindow() override;

    // Zoom fills the best screen; the bounds before it come back at the next Zoom.
    bool IsZoomed() const { return isZoomed_; }
    QRect boundsBeforeZoom() const { return boundsBeforeZoom_; }
    void setZoomed(bool zoomed, const QRect &boundsBeforeZoom);

    // True from an accepted close until the window is shown again.
    bool isClosed() const { return m_closed; }

    bool WindowMinimize_Action();
    bool WindowZoom_Action();

protected:
    // The subclass's opening code, after the window is listed.
    virtual void Open() {}
    // The subclass's part of the enabling pass.
    virtual void EnableMenuItems() {}

    bool event(QEvent *event) override;

private:
    void Event_Open();
    void Event_EnableMenuItems();

    bool isZoomed_ = false;
    QRect boundsBeforeZoom_;
    bool m_opened = false;
    bool m_closed = false;
};
