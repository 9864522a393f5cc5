#pragma once

struct IText;
class LICE_IFont;

// The process-wide store of fonts made for text styles, shared by every
// editor of the module and kept until module unload. The key is point size,
// angle, style, render quality and face (case-sensitive); colour and
// justification are drawing state, not part of it. Every operation takes the
// cache's own lock; fonts are made outside it.
namespace IFontCache
{
LICE_IFont* Lookup(const IText* text);
// Takes ownership of font under the text's key.
void Add(LICE_IFont* font, const IText* text);
int Count();
// Deletes every font; ITexts still pointing at one must be cleared first.
void Release();
} // namespace IFontCache
