#pragma once
// The file-system service layer: the only place where the program's logic calls the host file
// services. Each wrapper has one failure convention: ordinary results come back as codes, media errors
// go through CritError (fs/crit_error.h), and codes nobody expects end the program with a message
// (FatalError).
//
// Drive numbers are 1 for A unless said otherwise. Sizes are 64-bit.
#include <cstdint>
#include <string>
#include <string_view>

#include "fs/fs_state.h"
#include "platform/files/dos.h"

// ---- directory search -------------------------------------------------------------------------
// 1 when pattern finds a normal file or directory (hidden and system entries are not looked at).
int FindFirstDirs(std::string_view pattern, host::FileFindBuf3& record);
// All attributes. 0 found (the handle is in the slot of depthHandles for searchDepth), 18 nothing;
// other codes are stored in lastRc with critDrive set to the current drive, and returned.
int FindFirst(std::string_view pattern, host::FileFindBuf3& record);
// Continues the search of the current level: 0 found, 18 no more (the handle is closed); fatal on
// anything else.
int FindNext(host::FileFindBuf3& record);
// Closes the search opened or continued last (nothing when it is already closed).
void FindClose();
// Size of a file; 0 when it is not found. Fatal on other codes.
uint64_t GetFileSize(std::string_view name);
// Level-2 record of name (record.cbList is the EA size); the code, stored in lastRc unless 18.
int QueryEASize(std::string_view name, host::FileFindBuf4& record);

// ---- attributes and dates ---------------------------------------------------------------------------
// Attribute word, or -1 when the name is not found. Fatal on other codes.
int GetAttrib(std::string_view name);
// Sets the attribute word; the code (nonzero also into lastRc). Fatal when the query fails with a
// code that is not a media error.
int PutAttrib(std::string_view name, uint32_t attributes);
// As PutAttrib, on the entry itself: a symbolic link and its destination are left as they are (0).
// What is done to get past a read-only entry uses this, so that it never unprotects another file.
int PutEntryAttrib(std::string_view name, uint32_t attributes);
// Sets the last-write time and date (packed). Fatal on failure.
int SetTD(std::string_view name, uint32_t time, uint32_t date);
// Last-write time and date of an open file. Fatal on failure.
void GetTD(const host::HostFile& file, uint32_t& time, uint32_t& date);
// The current time and date, packed. Fatal on failure.
void GetSysTD(uint32_t& time, uint32_t& date);

// ---- long names -------------------------------------------------------------------------------------
int SetLongName(std::string_view name, std::string_view longName);  // empty: nothing, 0
int ClearLongName(std::string_view name);
// The ".LONGNAME" value filtered to the characters a file name may hold; empty when there is none.
int GetLongName(std::string_view name, std::string& text);
// The filter of GetLongName on its own (at most 260 bytes of value are looked at).
std::string FilterLongName(std::string_view value);
// 0 the drive or share takes long names, 1 it does not, 5 no answer (access denied and the like).
int LongNameProbe(std::string_view path);

// ---- devices and names ---------------------------------------------------------------------------------
// 1 when drive (0 = A) holds removable media, else 0 (also for a drive that does not exist).
int IsRemove(int drive);
// 1 when the open file is a device other than PRN, CON, LPT1, LPT2 (the file is then closed and the
// user told), else 0.
int IsDevice(host::HostFile& file, std::string_view name);
int MoveFile(std::string_view oldName, std::string_view newName);

// ---- drives and directories ------------------------------------------------------------------------
int DiskSize(int drive, uint64_t& size);
int DiskFree(int drive, uint64_t& freeBytes);  // sets critDrive first
// The same asked of the file system that holds a folder, which may be mounted below the drive's own.
int FolderFree(std::string_view dosPath, uint64_t& freeBytes);  // sets critDrive first
int FolderSize(std::string_view dosPath, uint64_t& size);
int ClusterSize(int drive, uint32_t& unit);
// Letter of the current drive; sets critDrive. Fatal on failure.
char CurDrive();
// The drive's current directory without drive and leading backslash: 1 read (or the reporter let the
// caller go on), 0 when the reporter gave up. Retries while CritError asks.
int CurDir(std::string& buffer, int drive);
// Makes the path's drive current (nothing for a network path); a nonzero code goes into lastRc.
void SetDrive(std::string_view path);
// Makes the path's directory current: 0 when the path itself became current. A path naming files
// makes its directory current; a path whose directory is missing falls back to the drive's root and
// is cut to it.
int ChangeDir(std::string& path);
