#pragma once
// Display names of definition files (.def) and the normalised form of
// relative paths that every path comparison uses.

#include "common/ordered_map.h"

#include <QString>

namespace taviro {

// Backslashes become "/", blanks at both ends go, then every leading "." and
// "/" goes, with any blank the prefix uncovered, so that normalising twice
// changes nothing. Nothing else changes (letter case, inner segments,
// trailing "/").
QString _norm_rel(const QString& path);

// Cuts a ";" comment that stands outside quotes and trims the rest. Quote
// characters are kept; an unclosed quote keeps the rest of the line.
QString _strip_inline_comment(const QString& line);

// The name a definition file gives itself in its Info block ("displayname"
// over "name"), else `fallback`, else the file's stem. Never fails: a missing,
// unreadable, binary or nameless file yields the fallback. Reads no further
// into the file than the end of its Info block.
// A file that is not UTF-8 is read in its own legacy code page; when that is
// unclear (a short name decodes in several), `preferred_code_page` (the
// roster's) wins.
QString parse_def_display_name(const QString& def_path, const QString& fallback = {},
                               const QString& preferred_code_page = {});

// One definition file whose name a table row shows.
// The display name out of already-split Info block lines (the rules of
// parse_def_display_name after the block was selected).
QString display_name_from_info_lines(const QStringList& lines, const QString& fallback, const QString& stem);
// The display name out of a definition file's decoded text.
QString display_name_from_def_text(const QString& text, const QString& fallback, const QString& stem);

// `rel` (backslashes turned into "/") joined onto the engine folder; an
// absolute `rel` stands for itself. Without an engine folder a relative path
// names nothing (empty), so nothing is looked up in the working directory.
QString join_engine_path(const QString& engine_folder, const QString& rel);

// The name shown when a definition file gives none: for a character path with
// a folder, the holding folder's name; else the stem of the last component.
QString def_fallback_name(const QString& normalised_rel, const QString& kind);

// The whole lookup for a roster row: the override stored for the normalised
// path, else the definition file's own name, else the fallback name.
QString lookup_display_name(const QString& engine_folder, const OrderedStringMap& overrides, const QString& rel_path,
                            bool use_overrides, const QString& kind);

} // namespace taviro
