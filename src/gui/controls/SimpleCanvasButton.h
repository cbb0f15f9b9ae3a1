#pragma once

#include <QColor>
#include <QWidget>

// A flat colour swatch in a one-pixel bevel that raises Action when clicked.
class SimpleCanvasButton : public QWidget {
    Q_OBJECT
public:
    explicit SimpleCanvasButton(QWidget *parent = nullptr);

    void setBackcolor(const QColor &color);
    // True from a press until the release.
    bool buttonPressed() const { return buttonPressed_; }

    // The fill colour of the pressed look: backcolor 0.13 darker in value.
    QColor pressedColor() const;

signals:
    void Action();
    void MouseDown();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QColor backcolor_ = QColor(0, 0, 0);
    bool buttonPressed_ = false;
};
