#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

// One bracket slot of the Appearance page's preview: a slot picture, with a
// team name drawn over it where a team slot draws its team's name.
class SlotPreview : public QWidget {
public:
    SlotPreview(const QString &sampleName, QWidget *parent);
    void setPicture(const QImage &picture);
    const QImage &picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage picture_;
    QString sampleName_;
};

// The Appearance page's preview of the main window's background (a tiled
// picture, a colour, or nothing so that the page shows through) with an
// empty slot and a slot showing a team on it.
class AppearancePreview : public QWidget {
public:
    enum class Backdrop { Picture, Colour, Transparent };

    explicit AppearancePreview(QWidget *parent);
    SlotPreview *emptySlot() const { return slots_[0]; }
    SlotPreview *teamSlot() const { return slots_[1]; }

    void showPicture(const QImage &tile);
    void showColour(const QColor &colour);
    void showTransparent();
    Backdrop backdrop() const { return backdrop_; }
    QColor colour() const { return colour_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SlotPreview *slots_[2] = {};
    Backdrop backdrop_ = Backdrop::Transparent;
    QImage tile_;
    QColor colour_;
};
