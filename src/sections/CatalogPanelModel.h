#pragma once

#include <string>
#include <vector>

namespace velmora::sections {

// One section row of the catalogue panel.
struct CatalogPanelItem {
  std::string Id;
  std::string Label;
  std::string Title;
};

// What the catalogue panel shows: a heading, four group captions and the rows.
struct CatalogPanelModel {
  std::string Heading;
  std::string Caption1;
  std::string Caption2;
  std::string Caption3;
  std::string Caption4;
  std::vector<CatalogPanelItem> Items;
};

}  // namespace velmora::sections
