#pragma once

#include <QString>
#include <QStringList>

class Connection;
class Transaction;

// The schema lives as SQL scripts in isql's form: statements end with ";", and
// "SET TERM ^ ;" switches the terminator around procedure and trigger bodies.
QStringList splitSqlScript(const QString &script);

// Runs every statement of the script, committing after each one: Firebird requires DDL to
// be committed before a later statement may use the new object.
void runSqlScript(Connection &connection, Transaction &transaction, const QString &script);

// The script text of a resource (":/schema/ledger.sql").
QString readSqlResource(const QString &resource);
