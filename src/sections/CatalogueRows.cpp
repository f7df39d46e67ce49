/*
 * Holds the stateless helpers for numbered labels, record markers and row pictures.
 * LoadImagesAsync starts one FirstImageAsync per row, waits for them together and returns copies
 * of the rows with their pictures. A row without a usable picture is still returned, with a null
 * one, so the row count and order stay the same.
 */
#include "sections/CatalogueRows.h"

#include "engine/core/OperationCanceledException.h"
#include "engine/core/TextNumber.h"

namespace velmora::sections {

namespace text = engine::text;

std::string CatalogueRows::FormatNumber(int number, const SectionsTexts& texts) {
  return text::Replace(texts.LocalizeCatalog(NumberKey, NumberFallback), "{0}", std::to_string(number));
}

std::string CatalogueRows::FormatNumberLabel(std::string_view label, const SectionsTexts& texts) {
  const auto parts = text::Split(label, ' ');
  // A label needs at least two parts, so a bare "4" is returned as it is.
  if (parts.size() < 2) return std::string(label);
  const auto number = text::TryParseInt(parts.back());
  if (!number || *number < 1) return std::string(label);
  return FormatNumber(*number, texts);
}

// Missing services, disabled records or a state without an account give false, so callers may pass
// null pointers.
bool CatalogueRows::CanShowRecordMarkers(learning::IItemRecordStore* records, IUserStateService* users) {
  if (!records || !users || !records->IsEnabled()) return false;
  const auto state = users->GetState();
  if (!state.Account) return false;
  for (const auto& role : state.Account->Roles) {
    if (text::EqualsIgnoreCase(role, StaffRole)) return true;
  }
  return false;
}

IdSet CatalogueRows::MarkedIds(learning::IItemRecordStore* records, const std::vector<EntryRow>& rows) {
  IdSet marked;
  if (!records) return marked;
  for (const auto& row : rows) {
    if (!records->GetRecords(row.Id(), "").empty()) marked.insert(row.Id());
  }
  return marked;
}

// The parameters are taken by value because the coroutine can outlive the caller's variables while
// it is suspended. A null texture moves on to the next source; an exception ends the search for
// this row.
engine::Task<TexturePtr> CatalogueRows::FirstImageAsync(std::vector<std::string> sources,
                                                        std::shared_ptr<IRemoteImageCache> images,
                                                        std::shared_ptr<ILogService> log, bool cancellationEnds,
                                                        engine::CancellationToken token) {
  try {
    for (const auto& source : sources) {
      token.ThrowIfCancellationRequested();
      if (text::IsBlank(source)) continue;
      auto texture = co_await images->GetImageAsync(source, token);
      // Checked again after the wait, so a picture that arrives after cancellation is not
      // returned.
      token.ThrowIfCancellationRequested();
      if (texture) co_return texture;
    }
  } catch (const engine::OperationCanceledException& error) {
    // Rethrowing passes the cancellation on to the awaiting code. Otherwise it ends like a failed
    // fetch, with a warning and a null picture.
    if (cancellationEnds) throw;
    log->Warning(std::string("A row picture could not be loaded: ") + error.what());
  } catch (const std::exception& error) {
    log->Warning(std::string("A row picture could not be loaded: ") + error.what());
  }
  co_return nullptr;
}

engine::Task<std::vector<EntryRow>> CatalogueRows::LoadImagesAsync(std::vector<EntryRow> rows,
                                                                    std::shared_ptr<IRemoteImageCache> images,
                                                                    std::shared_ptr<ILogService> log,
                                                                    bool cancellationEnds,
                                                                    engine::CancellationToken token) {
  std::vector<engine::Task<TexturePtr>> fetches;
  fetches.reserve(rows.size());
  for (const auto& row : rows) fetches.push_back(FirstImageAsync(row.ImageSources(), images, log, cancellationEnds, token));
  auto pictures = co_await engine::WhenAll(std::move(fetches));
  std::vector<EntryRow> result;
  result.reserve(rows.size());
  // Pictures are matched to rows by index, which relies on the fetches having been added in row
  // order.
  for (std::size_t i = 0; i < rows.size(); ++i) result.push_back(rows[i].WithImage(std::move(pictures[i])));
  co_return result;
}

}  // namespace velmora::sections
