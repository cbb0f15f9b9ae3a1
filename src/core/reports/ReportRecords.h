#pragma once

#include <QList>
#include <QString>

class FieldClass;
class FileClass;
class ReportClass;

// How report definitions are kept in a pool's key/value store: a definition
// is fifteen values ("K Index", "K Name", ...) and an array family of columns
// "K Fields"; a column is one record "C Fields" of nine parts joined by the
// record separator. The store reads and writes values; this codec maps the
// report records onto them.
namespace ReportRecords {

ReportClass &Get_Report(const FileClass &store, const QString &key, ReportClass &report,
                        QString *problem = nullptr);
void Set_Report(FileClass &store, const QString &key, const ReportClass &report);
// False (the list untouched) when the stored count cannot be right; damaged
// column families are reported in problem.
bool Get_Report_Array(const FileClass &store, const QString &key, QList<ReportClass> &reports,
                      QString *problem = nullptr);
void Set_Report_Array(FileClass &store, const QString &key, const QList<ReportClass> &reports);
void Remove_Report(FileClass &store, const QString &key);

// A column record of any other length leaves the column as it was.
FieldClass &Get_Fields(const FileClass &store, const QString &key, FieldClass &field);
void Set_Fields(FileClass &store, const QString &key, const FieldClass &field);
bool Get_Fields_Array(const FileClass &store, const QString &key, QList<FieldClass> &fields,
                      QString *problem = nullptr);
void Set_Fields_Array(FileClass &store, const QString &key, const QList<FieldClass> &fields);
void Remove_Fields(FileClass &store, const QString &key);

} // namespace ReportRecords
