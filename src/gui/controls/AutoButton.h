#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;

// A button made from one picture. When it opens it makes a pressed picture
// (every non-white pixel darker) and a disabled one (the picture at about half
// strength); white counts as empty. As a toggle it keeps the pressed picture
// after the release until the next press. A label tied to it turns bold while
// it is pressed.
class AutoButton : public QWidget {
    Q_OBJECT
public:
    enum class Look { None, Normal, Pressed, Disabled };

    explicit AutoButton(QWidget *parent = nullptr);

    // The picture given by the owner before the button opens.
    void setBackdrop(const QImage &picture) { backdrop_ = picture; }
    // Stock picture 1 to 8 (add, remove, action menu, help, delete, column,
    // ok, cancel) used when no Backdrop was given.
    void setButtonType(int type) { buttonType_ = type; }
    // A toggle keeps the pressed picture after the release until the next press.
    void setToggle(bool toggle) { toggle_ = toggle; }
    // The label that turns bold while the button is pressed.
    void setMyText(QLabel *label) { myText_ = label; }

    // How much darker the pressed picture is (set when the button opens).
    double darknessValue() const { return darknessValue_; }
    QImage enabledIcon() const { return enabledIcon_; }
    QImage pressedIcon() const { return pressedIcon_; }
    QImage disabledIcon() const { return disabledIcon_; }
    // A toggle that is on.
    bool toggleOn() const { return toggleOn_; }

    Look look() const { return mLook; }
    // The picture shown now.
    QImage currentPicture() const;

    void DrawIt();
    // Draws the pressed picture now without changing the state (for an owner
    // that runs something modal from its MouseDown handler).
    void DrawPressed();
    void Enable(bool enabled);
    QImage makeDisabledIcon(const QImage &source) const;
    QImage makePressedIcon(const QImage &source) const;

    // Where stock pictures come from (the pictures the application ships by default).
    static void setStockPictureProvider(std::function<QImage(int buttonType)> provider);

signals:
    void Action();
    void MouseDown();
    void MouseUp();
    void open();

protected:
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void Open();
    void setLabelBold(bool bold, bool refresh);
    void releaseLook();

    QImage backdrop_;
    int buttonType_ = 0;
    double darknessValue_ = 0.0;
    QImage disabledIcon_;
    bool dragOutside_ = false;
    QImage enabledIcon_;
    bool mePainted_ = false;
    QPointer<QLabel> myText_;
    QImage pressedIcon_;
    bool toggle_ = false;
    bool toggleOn_ = false;
    Look mLook = Look::None;
    bool mOpened = false;
    bool mTracking = false;
    bool mDrawPressedNow = false;
};
