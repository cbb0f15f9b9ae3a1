/*
 * Names the pool-setting keys under which the mail page keeps the state of each of its controls,
 * and one message text. A key's string is what the store reads and writes, so changing one leaves
 * any value saved under the old string behind.
 */
#pragma once

// The pool settings of the mail page. Each is written as its control changes.
namespace EmailPageKeys {
inline constexpr char kSplitterPosition[] = "Splitter Email Position";
inline constexpr char kDisplay[] = "Manage PU Display";
inline constexpr char kUseEmailApp[] = "Manage Use Email App";
inline constexpr char kUseHtml[] = "Manage Use HTML";
inline constexpr char kAttachment[] = "Email Attachment State";
inline constexpr char kBody[] = "Manage Email Body";
inline constexpr char kBcc[] = "Manage BCC";
inline constexpr char kAppend[] = "Manage Append";
inline constexpr char kShowAddresses[] = "Show Email Addresses";
inline constexpr char kAddresses[] = "Manage Email Addreses";
inline constexpr char kStandingsTop[] = "Manage Email Standings Top";
inline constexpr char kSubject[] = "Manage Email Subject";
inline constexpr char kDelimiter[] = "Email Delimiter Character";
inline constexpr char kDefaultSubject[] = "Message From Tallyhouse 2014";
} // namespace EmailPageKeys
