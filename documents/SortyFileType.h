#pragma once

// The order of a document listing: by name (ascending, case-insensitive) or by date (newest
// creation date first).
enum class SortyFileType { name, date };
