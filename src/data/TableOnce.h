#pragma once

#include <QString>

class Connection;
class Transaction;

// Tables the program adds to databases made before they existed.

// Whether the database of the transaction has the table.
bool hasTable(Transaction &transaction, const QString &tableName);

// Makes the table unless the database has it, in a transaction of its own: Firebird does
// not let a transaction write into a table it created itself. Another program making the
// same table at the same moment is as good; any other failure is thrown.
void createTableOnce(Connection &connection, const QString &tableName, const QString &createStatement);

// Rolls the transaction back; when the connection is gone, the engine rolls it back itself.
void rollbackQuietly(Transaction &transaction);
