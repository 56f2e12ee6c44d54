// The MAPI property ids the engine reads and writes, in one place: the reader,
// the writer, the export and the jobs name a property the same way.
#pragma once

#include <cstdint>

namespace correio {

// Message envelope and text.
inline constexpr uint16_t PR_IMPORTANCE = 0x0017;
inline constexpr uint16_t PR_CLIENT_SUBMIT_TIME = 0x0039;
inline constexpr uint16_t PR_SENT_REPRESENTING_NAME = 0x0042;
inline constexpr uint16_t PR_SENT_REPRESENTING_EMAIL_ADDRESS = 0x0065;
inline constexpr uint16_t PR_TRANSPORT_MESSAGE_HEADERS = 0x007D;
inline constexpr uint16_t PR_RECIPIENT_TYPE = 0x0C15;
inline constexpr uint16_t PR_SENDER_NAME = 0x0C1A;
inline constexpr uint16_t PR_SENDER_EMAIL_ADDRESS = 0x0C1F;
inline constexpr uint16_t PR_MESSAGE_DELIVERY_TIME = 0x0E06;
inline constexpr uint16_t PR_MESSAGE_FLAGS = 0x0E07;
inline constexpr uint16_t PR_RECORD_KEY = 0x0FF9;
inline constexpr uint16_t PR_BODY = 0x1000;
inline constexpr uint16_t PR_RTF_COMPRESSED = 0x1009;
inline constexpr uint16_t PR_HTML = 0x1013;
inline constexpr uint16_t PR_INTERNET_MESSAGE_ID = 0x1035;
inline constexpr uint16_t PR_INTERNET_REFERENCES = 0x1039;
inline constexpr uint16_t PR_IN_REPLY_TO_ID = 0x1042;
inline constexpr uint16_t PR_INTERNET_CPID = 0x3FDE;
inline constexpr uint16_t PR_MESSAGE_CODEPAGE = 0x3FFD;
inline constexpr uint16_t PR_SENDER_SMTP_ADDRESS = 0x5D01;
inline constexpr uint16_t PR_SENT_REPRESENTING_SMTP_ADDRESS = 0x5D02;

// Names and addresses of recipients, folders and attachments.
inline constexpr uint16_t PR_DISPLAY_NAME = 0x3001;
inline constexpr uint16_t PR_ADDRTYPE = 0x3002;
inline constexpr uint16_t PR_EMAIL_ADDRESS = 0x3003;
inline constexpr uint16_t PR_CREATION_TIME = 0x3007;
inline constexpr uint16_t PR_SMTP_ADDRESS = 0x39FE;

// Folders and the store.
inline constexpr uint16_t PR_VALID_FOLDER_MASK = 0x35DF;
inline constexpr uint16_t PR_IPM_SUBTREE_ENTRYID = 0x35E0;
inline constexpr uint16_t PR_IPM_WASTEBASKET_ENTRYID = 0x35E3;
inline constexpr uint16_t PR_FINDER_ENTRYID = 0x35E7;
inline constexpr uint16_t PR_CONTENT_COUNT = 0x3602;
inline constexpr uint16_t PR_CONTENT_UNREAD = 0x3603;
inline constexpr uint16_t PR_SUBFOLDERS = 0x360A;
inline constexpr uint16_t PR_PST_PASSWORD = 0x67FF;

// Table contexts: every row carries its id and version.
inline constexpr uint16_t PR_LTP_ROW_ID = 0x67F2;
inline constexpr uint16_t PR_LTP_ROW_VERSION = 0x67F3;

// Attachments. PR_ATTACH_DATA_BIN and PR_ATTACH_DATA_OBJ share their id: the
// type (binary or object) tells the data from an attached message.
inline constexpr uint16_t PR_ATTACH_DATA_BIN = 0x3701;
inline constexpr uint16_t PR_ATTACH_DATA_OBJ = 0x3701;
inline constexpr uint16_t PR_ATTACH_FILENAME = 0x3704;
inline constexpr uint16_t PR_ATTACH_METHOD = 0x3705;
inline constexpr uint16_t PR_ATTACH_LONG_FILENAME = 0x3707;
inline constexpr uint16_t PR_ATTACH_MIME_TAG = 0x370E;
inline constexpr uint16_t PR_ATTACH_CONTENT_ID = 0x3712;

// Named properties (their numeric ids inside PSETID_Common).
inline constexpr uint32_t PID_LID_REMINDER_SET = 0x8503;

}  // namespace correio
