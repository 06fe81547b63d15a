// The list's column set per node name and how the rows are filled from the view's data.
#pragma once

#include "records/TelvaneViewData.h"
#include "views/ListContent.h"

#include <optional>
#include <string_view>

// What a node's list shows, and so what reading that node fills.
enum class ListSource {
    PhoneBook,
    Bookmarks,
    WapSettings,
    Information,
    SMSC,
    SMS,
    Profiles,
    DateTime,
    Nothing,  // a node with an empty column set
    Ringtone, // one column only while a ringtone text is loaded
    Alarm,
    Calendar,
};

// The first entry of the table that the node name matches exactly; none for a name without a
// column set.
std::optional<ListSource> FindListSource(std::string_view node);

// Deletes column 0 until there is none; the rows stay.
void DeleteAllColumns(IListControl& list);

// Builds the node's columns and rows from data. The list must have no columns. A name without a
// column set leaves the list as it is.
void FillList(IListControl& list, const CTelvaneViewData& data, std::string_view node);
