#pragma once

#include <QColor>
#include <QWidget>

// A filled rounded rectangle with a one-pixel border, used as a backdrop.
class cRectangle : public QWidget {
    Q_OBJECT
public:
    explicit cRectangle(QWidget *parent = nullptr);

    int arc = 5;
    QColor BackgroundColor = QColor(0, 0, 0);
    QColor BorderColor = QColor(0, 0, 0);

signals:
    void Paint();

protected:
    void paintEvent(QPaintEvent *event) override;
};
