#pragma once

#include <QString>

class TFrm_DataModule;
class TFrm_DataModule_Firma;

// The login of the command-line tools that work in a company's ledger as one of its users
// (harcama-report): the same checks as the login window, with the password read as
// harcama-setup reads its passwords, never from the command line.
namespace CommandLogin {

struct Request
{
    QString folder;             // --folder: the database folder; wins over the settings' one
    QString iniPath;            // --ini: a Db_Ayar.ini (the folder and the server user)
    QString company;            // the company's code, compared whole and case-sensitively
    QString user;               // the user's name, as the login window compares it
    bool passwordFromPipe = false;  // --password-stdin: the first line of a pipe or file
};

struct LoggedIn
{
    QString databaseFolder;
    QString companyCode;
    QString companyTitle;       // UNVANI, empty when the company has none
    QString ledgerName;
    QString userName;
};

// Opens the catalogue, finds the company and the user, checks the password, makes the
// catalogue act for the user and opens the company's ledger in the two modules. Throws
// AppError with a Turkish message saying what was not right (no company of that code, no
// such user, a wrong password, a ledger that did not open). A password kept in an older
// form is accepted as the login window accepts it; the tool does not rewrite it.
LoggedIn logIn(const Request &request, TFrm_DataModule_Firma &catalogue, TFrm_DataModule &ledger);

} // namespace CommandLogin
