/*
 * Lists of uniform type identifiers that limit the document picker to the files each conversion
 * tool accepts. Each office format gets its legacy type and its Open XML type; text gets four
 * plain-text variants.
 */
#pragma once

#include <QStringList>

// The content types the picker offers for each online conversion tool.
inline const QStringList wordDocumentTypes{QStringLiteral("com.microsoft.word.doc"),
                                           QStringLiteral("org.openxmlformats.wordprocessingml.document")};
inline const QStringList excelDocumentTypes{QStringLiteral("org.openxmlformats.spreadsheetml.sheet"),
                                            QStringLiteral("com.microsoft.excel.xls")};
inline const QStringList powerPointDocumentTypes{QStringLiteral("com.microsoft.powerpoint.ppt"),
                                                 QStringLiteral("org.openxmlformats.presentationml.presentation")};
// Four identifiers, from the general plain-text type to its UTF-8 and UTF-16 forms.
inline const QStringList textDocumentTypes{
    QStringLiteral("public.plain-text"), QStringLiteral("public.utf8-plain-text"),
    QStringLiteral("public.utf16-external-plain-text"), QStringLiteral("public.utf16-plain-text")};
