#pragma once
// The language of the program's texts, chosen once at start (PrepareUi) and
// handed to what picks a document by language, such as the help.

enum class UiLanguage { Japanese, English };
