#pragma once

#include <QPixmap>
#include <QWidget>

// A push button drawn from three pictures: up, down (drawn over the up or
// disabled picture while pressed) and disabled.
class cButton : public QWidget {
    Q_OBJECT
public:
    explicit cButton(QWidget *parent = nullptr);

    void setPicUp(const QPixmap &picture) { PicUp = picture; }
    void setPicDown(const QPixmap &picture) { PicDown = picture; }
    void setPicDisabled(const QPixmap &picture) { PicDisabled = picture; }

    bool isPressed() const { return mButton == 1; }
    // Redraws the button at once.
    void Update();

signals:
    void Action();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap PicDisabled;
    QPixmap PicDown;
    QPixmap PicUp;
    int mButton = 0;
};
