/*
 * Hands out the application's pictures as shared QPixmap pointers, each loaded on its first
 * request from the resource folder ":/Resources" or from an override folder set at run time. One
 * process-wide state holds the override and a cache that maps a file name to its pixmap, so later
 * requests return the same pointer. picture() loads and returns a plain picture; maskedPicture()
 * does the same and, when it is the call that loads the picture, cuts it with a mask picture
 * fetched from another accessor. Each named accessor pairs one file name with one of these two,
 * and setFolderOverride empties the cache so the next requests reload from the new folder.
 */
#include "gui/resources/ResourcePictures.h"

#include <QBitmap>
#include <QDir>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPixmap>

// The pictures live in a static library: naming their initialiser here links
// them in.
static void initPictureResources() {
    // Registers the picture_resources data with Qt; paths under ":/Resources" resolve only after
    // this has run.
    Q_INIT_RESOURCE(picture_resources);
}

namespace Pictures {

namespace {
// An empty folderOverride selects the resource folder. The cache owns its pixmaps and only ever
// holds loaded ones, because load inserts nothing when a file cannot be read.
struct State {
    QString folderOverride;
    QHash<QString, QPixmap *> cache;
};

// A function-local static is built on first use, so callers during other statics' initialisation
// still find it; being leaked, it also outlives their destruction.
State &state() {
    // Never released: the pictures are shared until the process ends.
    static State *s = new State;
    return *s;
}

QString folder() {
    // The comma expression runs the resource registration once, on the first call to folder(),
    // before any path is built; Q_UNUSED only silences the unused-variable warning.
    static const bool initialised = (initPictureResources(), true);
    Q_UNUSED(initialised);
    return state().folderOverride.isEmpty() ? QStringLiteral(":/Resources") : state().folderOverride;
}

// Loads fileName into the cache; true when this call loaded it.
bool load(const QString &fileName) {
    // value() gives nullptr for a missing name, so only a name already cached skips loading. A
    // file that failed before is tried again on every call.
    if (state().cache.value(fileName))
        return false;
    // The folder and name are joined, e.g. ":/Resources" and "logo.png" give
    // ":/Resources/logo.png"; a missing or unreadable file leaves the image null.
    QImage image(QDir(folder()).filePath(fileName));
    if (image.isNull())
        return false;
    state().cache.insert(fileName, new QPixmap(QPixmap::fromImage(image)));
    return true;
}
} // namespace

// Gives nullptr when the file cannot be loaded; otherwise every call for the same name returns the
// same pointer until the folder override changes.
QPixmap *picture(const QString &fileName) {
    load(fileName);
    return state().cache.value(fileName);
}

QPixmap *maskedPicture(const QString &fileName, QPixmap *(*maskAccessor)()) {
    // The mask is applied only on the call that loads the picture, so a cached picture is never
    // cut a second time; a later call just returns the cached pixmap.
    if (load(fileName)) {
        QPixmap *pic = state().cache.value(fileName);
        // A null accessor, or an accessor whose mask file cannot be loaded, leaves the picture
        // without a mask.
        if (QPixmap *mask = maskAccessor ? maskAccessor() : nullptr) {
            // The mask is drawn unscaled from the top-left corner; outside it
            // the picture stays opaque.
            QImage alpha(pic->size(), QImage::Format_RGB32);
            alpha.fill(Qt::black);
            QPainter painter(&alpha);
            painter.drawPixmap(0, 0, *mask);
            // The painter must finish before the image is converted, or the conversion could read
            // an unfinished drawing.
            painter.end();
            // Converted to a one-bit bitmap, the black parts keep the picture visible and the
            // white parts of the mask become transparent.
            pic->setMask(QBitmap::fromImage(alpha));
        }
    }
    return state().cache.value(fileName);
}

void setFolderOverride(const QString &path) {
    // Setting an empty path returns to the resource folder.
    state().folderOverride = path;
    // Pictures handed out stay valid: they are moved aside, not deleted.
    static auto *retired = new QList<QPixmap *>;
    // Each call moves every cached pixmap into the leaked list, which only grows; the emptied
    // cache makes the next requests load again, and masked pictures are cut again on that load.
    for (QPixmap *pic : std::as_const(state().cache))
        *retired << pic;
    state().cache.clear();
}

// Each masked picture's file comes just before its mask file; the button, icon and colour pictures
// have no mask and appear alone.
QStringList pictureFileNames() {
    return {QStringLiteral("appearance.png"),
            QStringLiteral("appearance_mask.png"),
            QStringLiteral("bracket.png"),
            QStringLiteral("bracket_mask.png"),
            QStringLiteral("fields.png"),
            QStringLiteral("fields_mask.png"),
            QStringLiteral("ftp2.png"),
            QStringLiteral("ftp2Mask.png"),
            QStringLiteral("import.png"),
            QStringLiteral("import_mask.png"),
            QStringLiteral("logo.png"),
            QStringLiteral("logo_mask.png"),
            QStringLiteral("mail.png"),
            QStringLiteral("mail_mask.png"),
            QStringLiteral("mail_pref.png"),
            QStringLiteral("mail_pref_mask.png"),
            QStringLiteral("newFile.png"),
            QStringLiteral("newFile_mask.png"),
            QStringLiteral("open_folder.png"),
            QStringLiteral("open_folder_mask.png"),
            QStringLiteral("payouts.png"),
            QStringLiteral("payouts_mask.png"),
            QStringLiteral("print.png"),
            QStringLiteral("print_mask.png"),
            QStringLiteral("reports_toolbar.png"),
            QStringLiteral("reports_toolbar_mask.png"),
            QStringLiteral("save.png"),
            QStringLiteral("save_mask.png"),
            QStringLiteral("scoring.png"),
            QStringLiteral("scoring_mask.png"),
            QStringLiteral("settings.png"),
            QStringLiteral("settings_mask.png"),
            QStringLiteral("Web.png"),
            QStringLiteral("Web_mask.png"),
            QStringLiteral("webform.png"),
            QStringLiteral("webform_mask.png"),
            QStringLiteral("AddButton.png"),
            QStringLiteral("RemoveButton.png"),
            QStringLiteral("ActionMenuButton.png"),
            QStringLiteral("HelpButton.png"),
            QStringLiteral("DeleteButton.png"),
            QStringLiteral("column2_16x16.png"),
            QStringLiteral("column2_16x16Mask.png"),
            QStringLiteral("ok.bmp"),
            QStringLiteral("xcancel.bmp"),
            QStringLiteral("popupmenuIcon.png"),
            QStringLiteral("ftpUpLevel.png"),
            QStringLiteral("ftp_connect.png"),
            QStringLiteral("ftp_stop.png"),
            QStringLiteral("download.bmp"),
            QStringLiteral("download_mask.bmp"),
            QStringLiteral("Help.bmp"),
            QStringLiteral("Help_down.bmp"),
            QStringLiteral("Help_mask.bmp"),
            QStringLiteral("PicAdd.jpg"),
            QStringLiteral("PicAddPressed.jpg"),
            QStringLiteral("PicAddDisabled.jpg"),
            QStringLiteral("PicRemove.jpg"),
            QStringLiteral("PicRemovePressed.jpg"),
            QStringLiteral("PicRemoveDisabled.jpg"),
            QStringLiteral("background.bmp"),
            QStringLiteral("BlueLtRd.bmp"),
            QStringLiteral("BlueDkRd.bmp"),
            QStringLiteral("SilverLtSq.bmp"),
            QStringLiteral("SilverDkSq.bmp"),
            QStringLiteral("BlueLtSq.bmp"),
            QStringLiteral("BlueDkSq.bmp"),
            QStringLiteral("LimeLtRd.bmp"),
            QStringLiteral("LimeDkRd.bmp"),
            QStringLiteral("RedltSq.bmp"),
            QStringLiteral("RedDkSq.bmp")};
}

namespace _x_appearance {
// On the call that loads it, the picture is cut with the picture that appearance_mask returns.
QPixmap *appearance() {
    return maskedPicture(QStringLiteral("appearance.png"), &_x_appearance_mask::appearance_mask);
}
} // namespace _x_appearance

namespace _x_appearance_mask {
// The mask is itself a cached plain picture, so the pixmap used for cutting is the one this
// accessor returns to other callers.
QPixmap *appearance_mask() {
    return picture(QStringLiteral("appearance_mask.png"));
}
} // namespace _x_appearance_mask

namespace _x_bracket {
QPixmap *bracket() {
    return maskedPicture(QStringLiteral("bracket.png"), &_x_bracket_mask::bracket_mask);
}
} // namespace _x_bracket

namespace _x_bracket_mask {
QPixmap *bracket_mask() {
    return picture(QStringLiteral("bracket_mask.png"));
}
} // namespace _x_bracket_mask

namespace _x_fields {
QPixmap *fields() {
    return maskedPicture(QStringLiteral("fields.png"), &_x_fields_mask::fields_mask);
}
} // namespace _x_fields

namespace _x_fields_mask {
QPixmap *fields_mask() {
    return picture(QStringLiteral("fields_mask.png"));
}
} // namespace _x_fields_mask

namespace _x_ftp2 {
// The mask file here is named "ftp2Mask.png", without the underscore the other mask names use.
QPixmap *ftp2() {
    return maskedPicture(QStringLiteral("ftp2.png"), &_x_ftp2Mask::ftp2Mask);
}
} // namespace _x_ftp2

namespace _x_ftp2Mask {
QPixmap *ftp2Mask() {
    return picture(QStringLiteral("ftp2Mask.png"));
}
} // namespace _x_ftp2Mask

namespace _x_import {
QPixmap *import() {
    return maskedPicture(QStringLiteral("import.png"), &_x_import_mask::import_mask);
}
} // namespace _x_import

namespace _x_import_mask {
QPixmap *import_mask() {
    return picture(QStringLiteral("import_mask.png"));
}
} // namespace _x_import_mask

namespace _x_logo {
QPixmap *logo() {
    return maskedPicture(QStringLiteral("logo.png"), &_x_logo_mask::logo_mask);
}
} // namespace _x_logo

namespace _x_logo_mask {
QPixmap *logo_mask() {
    return picture(QStringLiteral("logo_mask.png"));
}
} // namespace _x_logo_mask

namespace _x_mail {
QPixmap *mail() {
    return maskedPicture(QStringLiteral("mail.png"), &_x_mail_mask::mail_mask);
}
} // namespace _x_mail

namespace _x_mail_mask {
QPixmap *mail_mask() {
    return picture(QStringLiteral("mail_mask.png"));
}
} // namespace _x_mail_mask

namespace _x_mail_pref {
QPixmap *mail_pref() {
    return maskedPicture(QStringLiteral("mail_pref.png"), &_x_mail_pref_mask::mail_pref_mask);
}
} // namespace _x_mail_pref

namespace _x_mail_pref_mask {
QPixmap *mail_pref_mask() {
    return picture(QStringLiteral("mail_pref_mask.png"));
}
} // namespace _x_mail_pref_mask

namespace _x_newFile {
QPixmap *newFile() {
    return maskedPicture(QStringLiteral("newFile.png"), &_x_newFile_mask::newFile_mask);
}
} // namespace _x_newFile

namespace _x_newFile_mask {
QPixmap *newFile_mask() {
    return picture(QStringLiteral("newFile_mask.png"));
}
} // namespace _x_newFile_mask

namespace _x_open_folder {
QPixmap *open_folder() {
    return maskedPicture(QStringLiteral("open_folder.png"), &_x_open_folder_mask::open_folder_mask);
}
} // namespace _x_open_folder

namespace _x_open_folder_mask {
QPixmap *open_folder_mask() {
    return picture(QStringLiteral("open_folder_mask.png"));
}
} // namespace _x_open_folder_mask

namespace _x_payouts {
QPixmap *payouts() {
    return maskedPicture(QStringLiteral("payouts.png"), &_x_payouts_mask::payouts_mask);
}
} // namespace _x_payouts

namespace _x_payouts_mask {
QPixmap *payouts_mask() {
    return picture(QStringLiteral("payouts_mask.png"));
}
} // namespace _x_payouts_mask

namespace _x_print {
QPixmap *print() {
    return maskedPicture(QStringLiteral("print.png"), &_x_print_mask::print_mask);
}
} // namespace _x_print

namespace _x_print_mask {
QPixmap *print_mask() {
    return picture(QStringLiteral("print_mask.png"));
}
} // namespace _x_print_mask

namespace _x_reports_toolbar {
// Same pattern as the others: the mask is fetched only when reports_toolbar.png is first loaded.
QPixmap *reports_toolbar() {
    return maskedPicture(QStringLiteral("reports_toolbar.png"),
                         &_x_reports_toolbar_mask::reports_toolbar_mask);
}
} // namespace _x_reports_toolbar

namespace _x_reports_toolbar_mask {
QPixmap *reports_toolbar_mask() {
    return picture(QStringLiteral("reports_toolbar_mask.png"));
}
} // namespace _x_reports_toolbar_mask

namespace _x_save {
QPixmap *save() {
    return maskedPicture(QStringLiteral("save.png"), &_x_save_mask::save_mask);
}
} // namespace _x_save

namespace _x_save_mask {
QPixmap *save_mask() {
    return picture(QStringLiteral("save_mask.png"));
}
} // namespace _x_save_mask

namespace _x_scoring {
QPixmap *scoring() {
    return maskedPicture(QStringLiteral("scoring.png"), &_x_scoring_mask::scoring_mask);
}
} // namespace _x_scoring

namespace _x_scoring_mask {
QPixmap *scoring_mask() {
    return picture(QStringLiteral("scoring_mask.png"));
}
} // namespace _x_scoring_mask

namespace _x_settings {
QPixmap *settings() {
    return maskedPicture(QStringLiteral("settings.png"), &_x_settings_mask::settings_mask);
}
} // namespace _x_settings

namespace _x_settings_mask {
QPixmap *settings_mask() {
    return picture(QStringLiteral("settings_mask.png"));
}
} // namespace _x_settings_mask

namespace _x_Web {
QPixmap *Web() {
    return maskedPicture(QStringLiteral("Web.png"), &_x_Web_mask::Web_mask);
}
} // namespace _x_Web

namespace _x_Web_mask {
QPixmap *Web_mask() {
    return picture(QStringLiteral("Web_mask.png"));
}
} // namespace _x_Web_mask

namespace _x_webform {
QPixmap *webform() {
    return maskedPicture(QStringLiteral("webform.png"), &_x_webform_mask::webform_mask);
}
} // namespace _x_webform

namespace _x_webform_mask {
QPixmap *webform_mask() {
    return picture(QStringLiteral("webform_mask.png"));
}
} // namespace _x_webform_mask

namespace _x_AddButton {
// The button pictures go through picture(), so they are shown with no mask.
QPixmap *AddButton() {
    return picture(QStringLiteral("AddButton.png"));
}
} // namespace _x_AddButton

namespace _x_RemoveButton {
QPixmap *RemoveButton() {
    return picture(QStringLiteral("RemoveButton.png"));
}
} // namespace _x_RemoveButton

namespace _x_ActionMenuButton {
QPixmap *ActionMenuButton() {
    return picture(QStringLiteral("ActionMenuButton.png"));
}
} // namespace _x_ActionMenuButton

namespace _x_HelpButton {
QPixmap *HelpButton() {
    return picture(QStringLiteral("HelpButton.png"));
}
} // namespace _x_HelpButton

namespace _x_DeleteButton {
QPixmap *DeleteButton() {
    return picture(QStringLiteral("DeleteButton.png"));
}
} // namespace _x_DeleteButton

namespace _x_column2_16x16 {
QPixmap *column2_16x16() {
    // The mask accessor sits in its own namespace, _x_column2_16x16Mask, like every mask in this
    // file.
    return maskedPicture(QStringLiteral("column2_16x16.png"), &_x_column2_16x16Mask::column2_16x16Mask);
}
} // namespace _x_column2_16x16

namespace _x_column2_16x16Mask {
QPixmap *column2_16x16Mask() {
    return picture(QStringLiteral("column2_16x16Mask.png"));
}
} // namespace _x_column2_16x16Mask

namespace _x_ok {
// BMP files load through QImage just as the PNG files do; only the file name differs.
QPixmap *ok() {
    return picture(QStringLiteral("ok.bmp"));
}
} // namespace _x_ok

namespace _x_xcancel {
QPixmap *xcancel() {
    return picture(QStringLiteral("xcancel.bmp"));
}
} // namespace _x_xcancel

namespace _x_popupmenuIcon {
QPixmap *popupmenuIcon() {
    return picture(QStringLiteral("popupmenuIcon.png"));
}
} // namespace _x_popupmenuIcon

namespace _x_ftpUpLevel {
QPixmap *ftpUpLevel() {
    return picture(QStringLiteral("ftpUpLevel.png"));
}
} // namespace _x_ftpUpLevel

namespace _x_ftp_connect {
QPixmap *ftp_connect() {
    return picture(QStringLiteral("ftp_connect.png"));
}
} // namespace _x_ftp_connect

namespace _x_ftp_stop {
QPixmap *ftp_stop() {
    return picture(QStringLiteral("ftp_stop.png"));
}
} // namespace _x_ftp_stop

namespace _x_download {
// Both the picture and its mask are BMP files.
QPixmap *download() {
    return maskedPicture(QStringLiteral("download.bmp"), &_x_download_mask::download_mask);
}
} // namespace _x_download

namespace _x_download_mask {
QPixmap *download_mask() {
    return picture(QStringLiteral("download_mask.bmp"));
}
} // namespace _x_download_mask

namespace _x_Help {
// Help.bmp is returned without a mask, while Help_down below is cut with Help_mask.bmp.
QPixmap *Help() {
    return picture(QStringLiteral("Help.bmp"));
}
} // namespace _x_Help

namespace _x_Help_down {
QPixmap *Help_down() {
    return maskedPicture(QStringLiteral("Help_down.bmp"), &_x_Help_mask::Help_mask);
}
} // namespace _x_Help_down

namespace _x_Help_mask {
QPixmap *Help_mask() {
    return picture(QStringLiteral("Help_mask.bmp"));
}
} // namespace _x_Help_mask

namespace _x_PicAdd {
// The JPEG pictures are loaded as plain pictures with no mask.
QPixmap *PicAdd() {
    return picture(QStringLiteral("PicAdd.jpg"));
}
} // namespace _x_PicAdd

namespace _x_PicAddPressed {
QPixmap *PicAddPressed() {
    return picture(QStringLiteral("PicAddPressed.jpg"));
}
} // namespace _x_PicAddPressed

namespace _x_PicAddDisabled {
QPixmap *PicAddDisabled() {
    return picture(QStringLiteral("PicAddDisabled.jpg"));
}
} // namespace _x_PicAddDisabled

namespace _x_PicRemove {
QPixmap *PicRemove() {
    return picture(QStringLiteral("PicRemove.jpg"));
}
} // namespace _x_PicRemove

namespace _x_PicRemovePressed {
QPixmap *PicRemovePressed() {
    return picture(QStringLiteral("PicRemovePressed.jpg"));
}
} // namespace _x_PicRemovePressed

namespace _x_PicRemoveDisabled {
QPixmap *PicRemoveDisabled() {
    return picture(QStringLiteral("PicRemoveDisabled.jpg"));
}
} // namespace _x_PicRemoveDisabled

namespace _x_background {
// Like every accessor here, returns nullptr when background.bmp cannot be loaded from the current
// folder.
QPixmap *background() {
    return picture(QStringLiteral("background.bmp"));
}
} // namespace _x_background

namespace _x_BlueLtRd {
QPixmap *BlueLtRd() {
    return picture(QStringLiteral("BlueLtRd.bmp"));
}
} // namespace _x_BlueLtRd

namespace _x_BlueDkRd {
QPixmap *BlueDkRd() {
    return picture(QStringLiteral("BlueDkRd.bmp"));
}
} // namespace _x_BlueDkRd

namespace _x_SilverLtSq {
QPixmap *SilverLtSq() {
    return picture(QStringLiteral("SilverLtSq.bmp"));
}
} // namespace _x_SilverLtSq

namespace _x_SilverDkSq {
QPixmap *SilverDkSq() {
    return picture(QStringLiteral("SilverDkSq.bmp"));
}
} // namespace _x_SilverDkSq

namespace _x_BlueLtSq {
QPixmap *BlueLtSq() {
    return picture(QStringLiteral("BlueLtSq.bmp"));
}
} // namespace _x_BlueLtSq

namespace _x_BlueDkSq {
QPixmap *BlueDkSq() {
    return picture(QStringLiteral("BlueDkSq.bmp"));
}
} // namespace _x_BlueDkSq

namespace _x_LimeLtRd {
QPixmap *LimeLtRd() {
    return picture(QStringLiteral("LimeLtRd.bmp"));
}
} // namespace _x_LimeLtRd

namespace _x_LimeDkRd {
QPixmap *LimeDkRd() {
    return picture(QStringLiteral("LimeDkRd.bmp"));
}
} // namespace _x_LimeDkRd

namespace _x_RedltSq {
QPixmap *RedltSq() {
    return picture(QStringLiteral("RedltSq.bmp"));
}
} // namespace _x_RedltSq

namespace _x_RedDkSq {
QPixmap *RedDkSq() {
    // The last accessor, a plain picture like the colour pictures before it.
    return picture(QStringLiteral("RedDkSq.bmp"));
}
} // namespace _x_RedDkSq

} // namespace Pictures
