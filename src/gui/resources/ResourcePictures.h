#pragma once

#include <QString>
#include <QStringList>

class QPixmap;

// The pictures that ship inside the application, embedded under
// ":/Resources/<file name>". An accessor loads its picture at the first call
// that finds the file and keeps it for the run; every caller gets the same
// picture object (a property set on it, such as a mask, is seen by all later
// callers). While the file cannot be read it returns nullptr and tries again
// at the next call. A masked accessor applies its mask picture once, in the
// call that loads the picture: black pixels of the mask are opaque, white
// ones transparent.
namespace Pictures {

// The picture of fileName, or nullptr.
QPixmap *picture(const QString &fileName);
// The same with a mask applied at loading.
QPixmap *maskedPicture(const QString &fileName, QPixmap *(*maskAccessor)());

// Every picture file the application reads.
QStringList pictureFileNames();

// Tests: look files up in another folder and forget every kept picture.
void setFolderOverride(const QString &path);

#define TH_PICTURE(Name)                                                                                     \
    namespace _x_##Name {                                                                                    \
        QPixmap *Name();                                                                                     \
    }
// clang-format off
// Toolbar pictures and their masks.
TH_PICTURE(appearance)
TH_PICTURE(appearance_mask)
TH_PICTURE(bracket)
TH_PICTURE(bracket_mask)
TH_PICTURE(fields)
TH_PICTURE(fields_mask)
TH_PICTURE(ftp2)
TH_PICTURE(ftp2Mask)
TH_PICTURE(import)
TH_PICTURE(import_mask)
TH_PICTURE(logo)
TH_PICTURE(logo_mask)
TH_PICTURE(mail)
TH_PICTURE(mail_mask)
TH_PICTURE(mail_pref)
TH_PICTURE(mail_pref_mask)
TH_PICTURE(newFile)
TH_PICTURE(newFile_mask)
TH_PICTURE(open_folder)
TH_PICTURE(open_folder_mask)
TH_PICTURE(payouts)
TH_PICTURE(payouts_mask)
TH_PICTURE(print)
TH_PICTURE(print_mask)
TH_PICTURE(reports_toolbar)
TH_PICTURE(reports_toolbar_mask)
TH_PICTURE(save)
TH_PICTURE(save_mask)
TH_PICTURE(scoring)
TH_PICTURE(scoring_mask)
TH_PICTURE(settings)
TH_PICTURE(settings_mask)
TH_PICTURE(Web)
TH_PICTURE(Web_mask)
TH_PICTURE(webform)
TH_PICTURE(webform_mask)
// Control pictures.
TH_PICTURE(AddButton)
TH_PICTURE(RemoveButton)
TH_PICTURE(ActionMenuButton)
TH_PICTURE(HelpButton)
TH_PICTURE(DeleteButton)
TH_PICTURE(column2_16x16)
TH_PICTURE(column2_16x16Mask)
TH_PICTURE(ok)
TH_PICTURE(xcancel)
TH_PICTURE(popupmenuIcon)
TH_PICTURE(ftpUpLevel)
TH_PICTURE(ftp_connect)
TH_PICTURE(ftp_stop)
TH_PICTURE(download)
TH_PICTURE(download_mask)
TH_PICTURE(Help)
TH_PICTURE(Help_down)
TH_PICTURE(Help_mask)
TH_PICTURE(PicAdd)
TH_PICTURE(PicAddPressed)
TH_PICTURE(PicAddDisabled)
TH_PICTURE(PicRemove)
TH_PICTURE(PicRemovePressed)
TH_PICTURE(PicRemoveDisabled)
TH_PICTURE(background)
TH_PICTURE(BlueLtRd)
TH_PICTURE(BlueDkRd)
TH_PICTURE(SilverLtSq)
TH_PICTURE(SilverDkSq)
TH_PICTURE(BlueLtSq)
TH_PICTURE(BlueDkSq)
TH_PICTURE(LimeLtRd)
TH_PICTURE(LimeDkRd)
TH_PICTURE(RedltSq)
TH_PICTURE(RedDkSq)
// clang-format on
#undef TH_PICTURE

} // namespace Pictures
