#pragma once
// A level written with the game's writer and read back for play and for the
// editor, each read refused with exactly the reason expected or accepted.
//
//   EditorLevel* level = makeTestLevel();
//   level->miscList->appendChild(new VasePolypConvulsion());
//   expectLevelRead(level, L"class not allowed here", L"class not allowed here");
class EditorLevel;

// Writes the level, deletes it and reads its bytes for each purpose: a
// reason (neither null nor empty) is the refusal expected, otherwise the
// read succeeds with no reason.
void expectLevelRead(EditorLevel* level, const wchar_t* forPlay, const wchar_t* forEditing);
