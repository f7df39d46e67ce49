#pragma once

#include <string_view>

// Every path, query name and JSON property name of the backend, shared by the
// client and by the server-side routes (the test backend and the sample
// backend), so that both ends always speak the same words.
namespace velmora::routes {

// ---- HTTP words every JSON request uses ----
inline constexpr std::string_view kContentTypeHeader = "Content-Type";
inline constexpr std::string_view kJsonMediaType = "application/json";
inline constexpr std::string_view kAuthorizationHeader = "Authorization";
// Followed by the access token.
inline constexpr std::string_view kBearerPrefix = "Bearer ";

// ---- Account operations (under the chosen base address) ----
inline constexpr std::string_view kRegisterWithCodePath = "/api/auth/register/confirmed";
inline constexpr std::string_view kRegisterPath = "/api/auth/register";
inline constexpr std::string_view kLoopbackExchangePath = "/api/auth/oauth/loopback";
inline constexpr std::string_view kBrowserResultExchangePath = "/api/auth/oauth/result";
inline constexpr std::string_view kAuthorizationCodeExchangePath = "/api/auth/oauth/code";
// Code requests: for a registration (provider 0), and for a password reset.
inline constexpr std::string_view kRegistrationCodePath = "/api/auth/code/registration";
inline constexpr std::string_view kResetCodePath = "/api/auth/code/reset";
inline constexpr std::string_view kCodeConfirmationPath = "/api/auth/code/confirm";
inline constexpr std::string_view kSignInPath = "/api/auth/login";
inline constexpr std::string_view kRefreshPath = "/api/auth/refresh";
inline constexpr std::string_view kSignOutPath = "/api/auth/logout";
// GET reads the signed-in user's profile (ReadUserProfile, a UserProfileResponse);
// DELETE removes the account.
inline constexpr std::string_view kProfilePath = "/api/user/profile";
inline constexpr std::string_view kCountryPath = "/api/user/country";
// POST: RegisterAnalyticsId (an AnalyticsIdBody; answers 204).
inline constexpr std::string_view kAnalyticsIdPath = "/api/user/analytics-id";
inline constexpr std::string_view kDevicePath = "/api/user/device";
// GET: CheckDevice, with the device identifier as the query value (a
// DeviceCheckResponse: whether the signed-in account registered the device).
inline constexpr std::string_view kDeviceCheckPath = "/api/user/device/check";
inline constexpr std::string_view kDeviceCheckQueryKey = "device_id";
inline constexpr std::string_view kUpdatePath = "/api/user/data";
// POST: UpdateProfile (a TextPairBody: the first and the last name, which
// become the display name).
inline constexpr std::string_view kProfileChangePath = "/api/user/name";
// GET, with or without a token: the e-mail check. The backend never tells who
// has an account, so the answer is the same for every address: `exists` is
// true when the query carries the reset purpose (the reset request itself
// answers the same for every address, and a code reaches only an account's
// mailbox), and false otherwise (registration goes on to its code; a taken
// address learns that it is taken only with the code its owner received).
inline constexpr std::string_view kLookupPath = "/api/auth/email-exists";
inline constexpr std::string_view kLookupQueryKey = "email";
inline constexpr std::string_view kLookupPurposeKey = "purpose";
inline constexpr std::string_view kLookupPurposeReset = "reset";
// PATCH: ReportSeenVersion (a NumericValueBody).
inline constexpr std::string_view kNumericValuePath = "/api/user/seen-version";

// ---- Application operations ----
inline constexpr std::string_view kAppConfigPath = "/api/app/config";
inline constexpr std::string_view kAppMessagePath = "/api/app/message";
// Query keys of the configuration request, in the order they are sent.
inline constexpr std::string_view kConfigLanguageKey = "lang";
inline constexpr std::string_view kConfigPlatformKey = "platform";
inline constexpr std::string_view kConfigVersionKey = "version";
inline constexpr std::string_view kConfigDeviceKey = "device_id";

// GET requests whose failures are never shown to the user (no operation of
// the client uses them yet).
inline constexpr std::string_view kQuietGetPaths[] = {"/api/app/ping", "/api/app/status", "/api/app/features"};

// ---- Support reports: the user's report (anonymous) and the report the
// backend asked for (with the access token); multipart forms.
inline constexpr std::string_view kSupportReportPath = "/api/support/report";
inline constexpr std::string_view kRequestedLogPath = "/api/support/log";
inline constexpr std::string_view kSupportSummaryField = "summary";
inline constexpr std::string_view kSupportLogField = "log";

// ---- The banner service (its own fixed addresses, outside the backend) ----
inline constexpr std::string_view kBannerPath = "/api/banner";
inline constexpr std::string_view kBannerEventPath = "/api/banner/event";

// ---- JSON property names ----
namespace json {

// Sessions and token replies.
inline constexpr std::string_view kAccessToken = "access_token";
inline constexpr std::string_view kRefreshToken = "refresh_token";
inline constexpr std::string_view kIsNewUser = "is_new_user";
inline constexpr std::string_view kTokens = "tokens";

// Message replies.
inline constexpr std::string_view kSuccess = "success";
inline constexpr std::string_view kMessage = "message";

// Error bodies, read in this order: the first element of the error list,
// then the message, the error and the detail texts. A body with both the
// status and the trace id is a framework error page and shows nothing.
inline constexpr std::string_view kErrorList = "errors";
inline constexpr std::string_view kErrorMessage = "message";
inline constexpr std::string_view kError = "error";
inline constexpr std::string_view kErrorDetail = "detail";
inline constexpr std::string_view kErrorStatus = "status";
inline constexpr std::string_view kErrorTraceId = "traceId";

// The application message.
inline constexpr std::string_view kSubject = "subject";
inline constexpr std::string_view kVersion = "version";
inline constexpr std::string_view kDeviceId = "device_id";
inline constexpr std::string_view kPlatform = "platform";
inline constexpr std::string_view kAppVersion = "app_version";
inline constexpr std::string_view kEvent = "event";

// The banner query, the banner and the banner event.
inline constexpr std::string_view kAppVersionNumber = "app_version_number";
inline constexpr std::string_view kLastBannerId = "last_banner_id";
inline constexpr std::string_view kId = "id";
inline constexpr std::string_view kTitle = "title";
inline constexpr std::string_view kText = "text";
inline constexpr std::string_view kShowFirst = "show_first";
inline constexpr std::string_view kClosable = "closable";
inline constexpr std::string_view kHasAction = "has_action";
inline constexpr std::string_view kActionText = "action_text";
inline constexpr std::string_view kActionUrl = "action_url";
inline constexpr std::string_view kBannerId = "banner_id";

}  // namespace json

// ---- Error texts the server sends that the client maps to its own notices ----
namespace keywords {

// The localization table of the keyword messages.
inline constexpr std::string_view kTextTable = "Backend";

// A refused e-mail sign-in, and an unconfirmed e-mail; each comes with the
// localization key of its notice (shared with the sign-in screen).
inline constexpr std::string_view kInvalidCredentials = "invalid_credentials";
inline constexpr std::string_view kInvalidCredentialsKey = "auth.failure.credentials";
inline constexpr std::string_view kEmailNotConfirmed = "email_not_confirmed";
inline constexpr std::string_view kEmailNotConfirmedKey = "auth.failure.unconfirmed";
// A registration with the right code for an address that has an account
// (409): only the address's owner, who received the code, learns it.
inline constexpr std::string_view kEmailTaken = "email_taken";
inline constexpr std::string_view kEmailTakenKey = "auth.failure.email_taken";
// An e-mail code check: no code was asked for, it has expired, too many
// wrong codes used it up (429), or this code is not the one sent.
inline constexpr std::string_view kCodeMissing = "code_missing";
inline constexpr std::string_view kCodeMissingKey = "auth.failure.code_missing";
inline constexpr std::string_view kCodeExpired = "code_expired";
inline constexpr std::string_view kCodeExpiredKey = "auth.failure.code_expired";
inline constexpr std::string_view kCodeAttemptsExceeded = "code_attempts_exceeded";
inline constexpr std::string_view kCodeAttemptsExceededKey = "auth.failure.code_attempts_exceeded";
inline constexpr std::string_view kCodeInvalid = "code_invalid";
inline constexpr std::string_view kCodeInvalidKey = "auth.failure.code_invalid";

// Every keyword the backend answers with, and the key of its message in the
// text table: a keyword is never shown as it stands.
struct KeywordText {
  std::string_view keyword;
  std::string_view key;
};
inline constexpr KeywordText kAll[] = {
    {kInvalidCredentials, kInvalidCredentialsKey}, {kEmailNotConfirmed, kEmailNotConfirmedKey},
    {kEmailTaken, kEmailTakenKey},                 {kCodeMissing, kCodeMissingKey},
    {kCodeExpired, kCodeExpiredKey},               {kCodeAttemptsExceeded, kCodeAttemptsExceededKey},
    {kCodeInvalid, kCodeInvalidKey},
};

}  // namespace keywords

}  // namespace velmora::routes

// ---- The content service: one language's lesson catalogue ----
namespace velmora::routes {

// <prefix><escaped language><separator><escaped catalogue kind>
inline constexpr std::string_view kContentCatalogPath = "/api/content/catalog/";
inline constexpr std::string_view kContentKindSeparator = "/";

// The catalogue document's JSON names (also the names of its cache file).
namespace json::catalog {
inline constexpr std::string_view kVersion = "version";
inline constexpr std::string_view kInfo = "info";
inline constexpr std::string_view kLanguage = "language";
inline constexpr std::string_view kSections = "sections";
inline constexpr std::string_view kEntries = "entries";
inline constexpr std::string_view kStructureInfo = "structure_info";
// Sections.
inline constexpr std::string_view kId = "id";
inline constexpr std::string_view kTitle = "title";
inline constexpr std::string_view kText = "text";
inline constexpr std::string_view kOrder = "order";
inline constexpr std::string_view kVisible = "visible";
// Entries (with kId, kTitle and kOrder).
inline constexpr std::string_view kIndex = "index";
inline constexpr std::string_view kSectionId = "section_id";
inline constexpr std::string_view kEnabled = "enabled";
inline constexpr std::string_view kLinkRevision = "link_revision";
inline constexpr std::string_view kExtra1 = "extra1";
inline constexpr std::string_view kContentIds = "content_ids";
inline constexpr std::string_view kExtraItems = "extra_items";
inline constexpr std::string_view kSubtitle = "subtitle";
inline constexpr std::string_view kLinkUrl = "link_url";
inline constexpr std::string_view kLinkName = "link_name";
inline constexpr std::string_view kAltLinkUrl = "alt_link_url";
inline constexpr std::string_view kLinkPath = "link_path";
inline constexpr std::string_view kExtra2 = "extra2";
inline constexpr std::string_view kBody = "body";
inline constexpr std::string_view kExtra3 = "extra3";
// The structure information block: views of structures, globally and per entry.
inline constexpr std::string_view kItems = "items";
inline constexpr std::string_view kEntryGroups = "entry_groups";
inline constexpr std::string_view kEntryId = "entry_id";
inline constexpr std::string_view kName = "name";
inline constexpr std::string_view kView = "view";
inline constexpr std::string_view kPortraitView = "portrait_view";
inline constexpr std::string_view kLandscapeView = "landscape_view";
inline constexpr std::string_view kPosition = "position";
inline constexpr std::string_view kRotation = "rotation";
}  // namespace json::catalog

}  // namespace velmora::routes

// ---- Account operations: JSON names, browser sign-in ----
namespace velmora::routes {

// The identity provider's authorize page, as the local test backend serves it
// in its place; the browser is sent back to the redirect address from there.
inline constexpr std::string_view kAuthorizePath = "/api/auth/oauth/authorize";
// Query names of the authorize address and of the redirect back.
namespace oauth {
inline constexpr std::string_view kResponseType = "response_type";
inline constexpr std::string_view kClientId = "client_id";
inline constexpr std::string_view kRedirectUri = "redirect_uri";
inline constexpr std::string_view kScope = "scope";
inline constexpr std::string_view kState = "state";
inline constexpr std::string_view kCodeChallenge = "code_challenge";
inline constexpr std::string_view kCodeChallengeMethod = "code_challenge_method";
inline constexpr std::string_view kCode = "code";
inline constexpr std::string_view kError = "error";
inline constexpr std::string_view kPrompt = "prompt";
// The language the authorize page speaks ("ru" or "en"; the first tag counts).
inline constexpr std::string_view kUiLocales = "ui_locales";
// The error of a redirect whose sign-in the user cancelled.
inline constexpr std::string_view kAccessDenied = "access_denied";
}  // namespace oauth

namespace json::account {
inline constexpr std::string_view kEmail = "email";
inline constexpr std::string_view kPassword = "password";
inline constexpr std::string_view kName = "name";
inline constexpr std::string_view kCode = "code";
inline constexpr std::string_view kDeviceId = "device_id";
inline constexpr std::string_view kStoreName = "store";
inline constexpr std::string_view kVersion = "version";
inline constexpr std::string_view kRedirectUri = "redirect_uri";
inline constexpr std::string_view kCodeVerifier = "code_verifier";
inline constexpr std::string_view kCredential = "credential";
inline constexpr std::string_view kCredentialExtra = "credential_extra";
inline constexpr std::string_view kLanguage = "language";
inline constexpr std::string_view kNewPassword = "new_password";
inline constexpr std::string_view kRefreshToken = "refresh_token";
inline constexpr std::string_view kStoreFamily = "store_family";
inline constexpr std::string_view kCountryCode = "country_code";
inline constexpr std::string_view kAnalyticsId = "analytics_id";
inline constexpr std::string_view kFirstName = "first_name";
inline constexpr std::string_view kLastName = "last_name";
inline constexpr std::string_view kValue = "value";
// The device registration reply.
inline constexpr std::string_view kId = "id";
inline constexpr std::string_view kRegisteredStore = "store";
inline constexpr std::string_view kRegisteredFamily = "store_family";
inline constexpr std::string_view kRegisteredAt = "registered_at";
inline constexpr std::string_view kInstallationId = "installation_id";
// The lookup reply.
inline constexpr std::string_view kExists = "exists";
// The device check reply.
inline constexpr std::string_view kRegistered = "registered";
}  // namespace json::account

// The profile reply (UserProfileResponse).
namespace json::profile {
inline constexpr std::string_view kUserId = "user_id";
inline constexpr std::string_view kEmail = "email";
inline constexpr std::string_view kDisplayName = "display_name";
inline constexpr std::string_view kAvatarUrl = "avatar_url";
inline constexpr std::string_view kRoles = "roles";
inline constexpr std::string_view kSettings = "settings";
inline constexpr std::string_view kCountryCode = "country_code";
inline constexpr std::string_view kSeenVersion = "seen_version";
}  // namespace json::profile

// The role of the accounts that may use the production tools (the voice-over
// tool and its text-to-speech routes); roles compare ignoring case.
inline constexpr std::string_view kStaffRole = "staff";

}  // namespace velmora::routes

// ---- Text to speech for the voice-over tool (every route needs a token) ----
namespace velmora::routes {

inline constexpr std::string_view kTtsStatusPath = "/api/tts/status";
// <prefix><language>[?filter=<text>]
inline constexpr std::string_view kTtsRecordsPath = "/api/tts/records/";
inline constexpr std::string_view kTtsFilterKey = "filter";
// <prefix><escaped item key><generate suffix>, or <prefix><escaped item key>/<action>
inline constexpr std::string_view kTtsItemPath = "/api/tts/items/";
inline constexpr std::string_view kTtsGenerateSuffix = "/generate";
inline constexpr std::string_view kTtsApproveAction = "approve";
inline constexpr std::string_view kTtsRejectAction = "reject";
inline constexpr std::string_view kTtsResetAction = "reset";
// Generated MP3 clips; a record's audio address is one of these paths.
inline constexpr std::string_view kTtsAudioPath = "/api/tts/audio/";
// <prefix><language>: the language's records as one JSON file.
inline constexpr std::string_view kTtsLanguageFilePath = "/api/tts/language-file/";

namespace json::tts {
// The generation and review requests.
inline constexpr std::string_view kLanguage = "language";
inline constexpr std::string_view kTextKind = "text_kind";
inline constexpr std::string_view kEntryKey = "entry_key";
inline constexpr std::string_view kSourceText = "source_text";
inline constexpr std::string_view kText = "text";
inline constexpr std::string_view kVoice = "voice";
inline constexpr std::string_view kModel = "model";
inline constexpr std::string_view kOutputFormat = "output_format";
inline constexpr std::string_view kFlag = "optimize_streaming";
inline constexpr std::string_view kVoiceSettings = "voice_settings";
inline constexpr std::string_view kNote = "note";
// The status reply: six flags, then three texts.
inline constexpr std::string_view kReachable = "reachable";
inline constexpr std::string_view kConfigured = "configured";
inline constexpr std::string_view kHasVoices = "has_voices";
inline constexpr std::string_view kHasModels = "has_models";
inline constexpr std::string_view kQuotaLeft = "quota_left";
inline constexpr std::string_view kCanGenerate = "can_generate";
inline constexpr std::string_view kDefaultVoice = "default_voice";
inline constexpr std::string_view kDefaultModel = "default_model";
inline constexpr std::string_view kEngine = "engine";
// The record list and the record replies.
inline constexpr std::string_view kCount = "count";
inline constexpr std::string_view kRecords = "records";
inline constexpr std::string_view kRecord = "record";
// A record's members besides the request's (language, text kind, entry key,
// source text, note, output format).
inline constexpr std::string_view kKey = "key";
inline constexpr std::string_view kStatus = "status";
inline constexpr std::string_view kSpokenText = "spoken_text";
inline constexpr std::string_view kAudioUrl = "audio_url";
inline constexpr std::string_view kAudioBytes = "audio_bytes";
inline constexpr std::string_view kVoiceId = "voice_id";
inline constexpr std::string_view kModelId = "model_id";
inline constexpr std::string_view kExtra = "extra";
inline constexpr std::string_view kCreatedAt = "created_at";
inline constexpr std::string_view kUpdatedAt = "updated_at";
inline constexpr std::string_view kGenerationCount = "generation_count";
inline constexpr std::string_view kReviewed = "reviewed";
// The review statuses.
inline constexpr std::string_view kMissing = "Missing";
inline constexpr std::string_view kPending = "Pending";
inline constexpr std::string_view kRejected = "Rejected";
inline constexpr std::string_view kApproved = "Approved";
}  // namespace json::tts

}  // namespace velmora::routes
