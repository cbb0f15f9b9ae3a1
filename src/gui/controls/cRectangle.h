#pragma once

#include <QColor>
#include <QWidget>

// A filled rounded rectangle with a one-pixel border, used as a backdrop.
class cRectangle : public QWidget {
    Q_OBJECT
public:
    explicit cRectangle(QWidget *parent = nullptr);

    // The corners' rounding, the fill and the border.
    void setLook(int arc, const QColor &background, const QColor &border);

signals:
    void Paint();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int arc_ = 5;
    QColor backgroundColor_ = QColor(0, 0, 0);
    QColor borderColor_ = QColor(0, 0, 0);
};
