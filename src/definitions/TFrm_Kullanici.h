#pragma once

#include <QList>

#include <optional>

#include "FixedDialog.h"

class CheckEditor;
class DataGrid;
class DataSet;
class PageControl;
class QPushButton;
class VerticalGrid;

// The user accounts: the catalogue's users in a list, and an edit page for one user's
// name, password and (for an administrator) rights. Adding posts an empty user at once;
// "Tamam" commits what was typed, "İptal" rolls it back, and a deletion is committed when
// it is made. So each add, change and delete is written as it is done, and a rollback of
// the catalogue's transaction (which the company window shares) undoes only the edit that
// was given up.
//
// Passwords are kept as argon2id hashes: the password row hashes what is typed when it
// commits, an untouched row keeps the stored hash, and neither the list nor the row ever
// shows a hash or its length. No two users share a name in any letter case, at least one
// administrator always remains, and only an administrator changes a right (the catalogue
// itself holds every other program to the last two as well). A change of the current
// user's own rights holds for the rest of the run at once. In a catalogue without an
// administrator the user who opens the window is offered the role.
class TFrm_Kullanici : public FixedDialog
{
    Q_OBJECT
public:
    explicit TFrm_Kullanici(QWidget *parent = nullptr);
    ~TFrm_Kullanici() override;

    PageControl *cxPageControl1;
    QWidget *cxTabSheet1;            // "Kullanıcı Listesi"
    QWidget *cxTabSheet2;            // "Kullanıcı Tanımları"
    DataGrid *cxGrid1;
    VerticalGrid *cxVerticalGrid1;
    QPushButton *cxButton1;          // "Kullanıcı Ekle"
    QPushButton *cxButton2;          // "Kullanıcı Değiştir"
    QPushButton *cxButton3;          // "Kullanıcı Sil"
    QPushButton *cxButton4;          // "Kapat"
    QPushButton *cxButton5;          // "Tamam"
    QPushButton *cxButton6;          // "İptal"

    void FormShow() override;
    void FormClose() override;
    void cxButton1Click();
    void cxButton2Click();
    void cxButton3Click();
    void cxButton4Click();
    void cxButton5Click();
    void cxButton6Click();

    DataSet &users() const;
    // Between "Kullanıcı Ekle" or "Kullanıcı Değiştir" and a "Tamam" that saved or "İptal".
    bool isEditing() const { return m_editing; }
    // The edit page's row of a field ("KULLANICI_ADI", "SIFRE", "YONETICI" ...).
    int rowOf(const QString &fieldName) const;

protected:
    void cancelOnOutsideClose() override;

private:
    void FormCreate();
    void buildListPage();
    void buildEditPage();
    void startEditing();
    void setEditing(bool editing);
    void offerAdministration();
    void showRightsToAdministrators();
    bool mayActOn(std::optional<qint64> account);
    // The typed text written into the record and the record fit to be saved: a name no
    // other user has, and an administrator left. False (told) when not.
    bool readyToSave();
    // Posts and commits; false (told) when the database refused the name.
    bool saveChanges();
    void cancelChanges();
    void reopenList();
    void refuse(const QString &text, const QString &fieldName = {});
    void refuseNonAdministrator();

    bool m_editing = false;
    QList<CheckEditor *> m_rightEditors;   // in the order of RightRows
};

extern TFrm_Kullanici *Frm_Kullanici;
