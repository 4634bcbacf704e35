#pragma once
#include "platform/os/Error.h"

#include <QDate>
#include <QDateTime>
#include <QIODevice>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>

// Hourglass and default cursor around a unit of work; each processes pending events once.
void CursorEspera();
void CursorNormal();

enum TTaskBarPos { _TOP, _BOTTOM, _LEFT, _RIGHT, _NONE };

extern const std::array<QString, 12> MesesCortos; // "Ene" .. "Dic"
extern const std::array<QString, 12> MesesLargos; // "Enero" .. "Diciembre"

// A folder that cannot be listed: empty or invalid path, or no such folder.
ZV_DECLARE_EXCEPTION(EArgumentException, zv::Exception);
ZV_DECLARE_EXCEPTION(EDirectoryNotFoundException, zv::Exception);

// A network resource as the scan gives it: its remote name and its display type.
struct TRecursoRed {
    QString Nombre;
    quint32 DisplayType = 0;
};

// Task bar, processes and network resources of this workstation.
class TKavroSystem {
public:
    // Kinds of resource and display types, with the numbers the ERP's callers pass.
    static constexpr quint32 RESOURCETYPE_ANY = 0;
    static constexpr quint32 RESOURCETYPE_DISK = 1;
    static constexpr quint32 RESOURCETYPE_PRINT = 2;
    static constexpr quint32 RESOURCEDISPLAYTYPE_SHARE = 3;

    // The desktop's panels are the strips of the primary screen that windows may not cover; the task bar is
    // the largest of them. 0 when the desktop keeps no such strip.
    int TaskBarHeight() const;
    TTaskBarPos GetTaskBarPos() const;

    // Processes of the current user whose program file matches ExeFileName (see EjecutableCoincide) are asked
    // to end. Returns 1 when the last request was delivered, 0 when it failed or nothing matched.
    int KillTask(const QString& ExeFileName) const;
    bool processExists(const QString& exeFileName) const;

    // Appends the mounted network file systems: every one is a shared disk folder, so a print scan finds
    // none. A DisplayType of 0 takes every display type.
    void ScanNetworkResources(quint32 ResourceType, quint32 DisplayType, QList<TRecursoRed>& List) const;

    // The edge a task-bar rectangle (right and bottom exclusive) sits on, on a screen of W by H pixels.
    static TTaskBarPos PosicionDe(const QRect& R, int W, int H);
    // The largest strip between the screen's whole and available areas; an empty rectangle when none.
    static QRect BarraDe(const QRect& pantalla, const QRect& disponible);
    // The file-name part of the program, or its whole path, equals the name with only a-z folded to capitals.
    static bool EjecutableCoincide(const QString& ejecutable, const QString& nombre);
};

// Paths, file sizes as text, temporary files, folder listings and time stamps.
//
// Paths may come from Linux or, through the shared configuration, from Windows: a path that uses
// backslashes (a drive letter or a server name in front, or a backslash and no slash) keeps backslashes;
// every other path uses '/'.
class TKavroIO {
public:
    QString AddBackslash(const QString& APath) const;
    QString FileSizePretty(qint64 aBytes) const;
    QString FormatByteSize(qint64 bytes) const;

    // A new empty file "~XXXXXX.tmp" in GetTempDir, named by the system.
    QString CreateTempFile() const;
    // The first of $TMPDIR, /tmp and /var/tmp that exists or can be created, with a trailing '/'.
    QString GetTempDir() const;
    // There is no Windows folder on Linux: always raises.
    QString GetWindowsDir() const;

    bool IsOpen(const QIODevice& F) const;
    QString makeNameFileFriendly(const QString& inName) const;
    QString GetShortPath(const QString& Path, int Count) const;

    // The link time of an executable: the time stamp of a Windows image's header, or, for a Linux program
    // or library (which carries none), the time its file was written. UTC.
    QDateTime LinkerTimeStamp(const QString& FileName) const;
    // The same for this library's own file, one day earlier.
    QDateTime LinkerTimestamp() const;
    // The day the file was created where the file system keeps it, else the day it was last written; UTC.
    QDate GetCreationFileDate(const QString& FileName) const;

    void ListaArchivos(const QString& ARuta, QStringList& ALista, bool ADesc) const;
    int TotalArchivos(const QString& ARuta) const;
    // Deletes the files of APath whose names match the mask ("*", "?", case counts; "*.*" takes every
    // file); a read-only file or one that cannot be deleted is skipped.
    void DeleteFiles(const QString& APath, const QString& AFileSpec) const;

    // '\\' for a path written the Windows way, else '/'.
    static QChar Separador(const QString& APath);
    // The existing or creatable first folder of the list, with a trailing '/'; empty when none is.
    static QString PrimeraCarpetaUsable(const QStringList& candidatas);
};

extern const TKavroSystem KavroSystem;
extern const TKavroIO KavroIO;
