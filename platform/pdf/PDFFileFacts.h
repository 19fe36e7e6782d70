#pragma once

#include <QString>
#include <optional>

#include "platform/pdf/PDFFileIdentity.h"
#include "platform/pdf/PDFFileProbe.h"

// What is known of each version of a file (PDFFileIdentity): the helper's answer (status, page
// count, whether it was only counted or checked) and how drawing its first page went, never a
// picture. The one place that remembers it:
// the list, the thumbnails and PDFDocument's open check all ask here before they start a helper.
//
// Kept in memory for the run and, for a file whose folder holds the notes folder (set by the
// product, see keepNotesIn), on disk in "<that folder>/<notes folder>/.facts", one line per
// version, so that a later run knows the folder without reading any document again. A first
// page that was late is kept as not tried on disk: a later run draws it again. Safe on any
// thread.
namespace PDFFileFacts {

// The folder beside each document where its notes are kept (a hidden folder the product makes,
// such as its thumbnail folder). Notes are only written where that folder exists; empty (the
// start): memory only.
void keepNotesIn(const QString& folderName);
// The notes file of the files in folder; touches no disk.
QString notesFileOf(const QString& folder);

// Reads what is known of the files in folder (absolute), when not read yet, so that the finds
// that follow need not.
void preload(const QString& folder);
// What is known of the file at path (absolute) in the version identity.
std::optional<PDFFileSummary> find(const QString& path, const PDFFileIdentity& identity);
// Keeps what the helper answered for that version (the thumbnail image is dropped). A checked
// version is not taken back to counted, and a first page found too large to draw stays so.
void remember(const QString& path, const PDFFileIdentity& identity, const PDFFileSummary& facts);
// Drops what this run keeps in memory; the notes on disk stay and are read again on next use.
void forgetAll();

}  // namespace PDFFileFacts
