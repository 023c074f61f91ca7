#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What the device library leaves for the download and erase windows: the queue of
// uids it will fetch or delete, its one-line message about the device, and the
// rows a download touches. Each function logs its own database failure.
namespace palvex {

struct DownloadQueueRow {
    qint64 uid = 0;
    int seq = 0;
    int downloaded = 0;  // > 0: already taken from the device; not fetched again
};

// In queue order; empty also when the table cannot be read.
QList<DownloadQueueRow> ReadDownloadQueue();
// The device's message, its "<br>" marks (any case) turned into line breaks.
QString ReadDeviceMessage();
// An empty name first, then every operator named in a protocol, sorted.
QStringList ReadOperatorNames();
// The serial number the device row with this key records; empty when none.
QString DeviceRegistrationNumber(qint64 deviceKey);
// The queued measurements this download had to fetch (downloaded <= 0) whose
// series the database lacks; -1 when the check cannot run.
int CountMissingDownloads();

struct SubjectName {
    QString firstName;  // eesnimi
    QString lastName;   // perenimi
};
SubjectName ReadSubjectName(qint64 subjectKey);
// Removes a subject the library stored with a name only.
bool DeleteSubject(qint64 subjectKey);

}  // namespace palvex
