#pragma once
// The ui components describe themselves next to their code (ENGINE_REFLECT in each .cpp).
// UiSystem's constructor calls RegisterUiContent, whose references to every one of those
// descriptions keep their object files in every program that shows a canvas, even when a
// widget is only named by a template.
namespace Engine {

// Makes sure the ui components are described; cheap and safe to call again.
void RegisterUiContent();

}  // namespace Engine
