#pragma once

#include "DatabaseSettings.h"
#include "FakeKeychain.h"
#include "FakePlatform.h"
#include "ScriptedDialogs.h"
#include "TFRMANAFORM.h"
#include "TFrm_DataModule.h"
#include "TFrm_DataModule_Firma.h"
#include "TFrm_Giris.h"
#include "TestDatabase.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A database folder, the settings folder pointing at it, scripted message boxes, fake
// platform services and a keychain of the test's own (none, unless a test makes it
// available): what the shell's windows need to run headless. Everything the
// windows made (modules, main window) is freed after each test.
class ShellFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(settings.isValid());
        setSettingsFolder(settings.path());
        writeDatabaseFolder(databaseSettingsPath(), db.folder());
    }

    void TearDown() override
    {
        delete FRMANAFORM;
        delete Frm_DataModule;
        delete Frm_DataModule_Firma;
        setSettingsFolder({});
    }

    QString acilisPath() const { return rememberedLoginPath(); }
    // The catalogue the login window remembers logins for.
    QString catalogue() const { return TFrm_Giris::rememberedCatalogue(db.folder()); }
    QByteArray acilisBytes() const
    {
        QFile f(acilisPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    TestDatabase db;
    QTemporaryDir settings;
    ScriptedDialogs dialogs;
    FakePlatform platform;
    FakeKeychain keychain{false};
};
