#pragma once

#include <JuceHeader.h>

/** Decides, before the framework's XML reader sees a saved-state block, whether that reader can
    read it safely.

    The reader recurses once per level of element nesting, so a block that nests a few thousand
    levels deep overflows a host thread's stack; it also expands entities that a document type
    declares without bounding their recursion; it steps past the end of its text on a multi-byte
    character cut short or on a hexadecimal escape that runs into the end, and it goes round for
    ever on a continuation byte that stands alone or on text after a processing instruction
    inside an element. Our state is one
    element with attributes: a block that would make the reader nest deeper than maximumNesting,
    declare entities (any document type with an internal subset), step outside its text or never
    finish is refused, and so is every text that is not whole UTF-8 characters, whether or not the
    reader would trip over it. The reader reads on after an error, and returns the document when
    a later error that it carries on from clears a fatal one: the check reads on in the same way.
    Every other block is read as before.

    The check follows the reader's own steps with a counter in place of its recursion, so its
    own stack stays flat however deep the block nests.
*/
namespace StateReaderGuard
{
/** Element levels the reader may go into; our own state has one. */
constexpr int maximumNesting = 8;

/** True if the framework's reading of this block (as AudioProcessor::getXmlFromBinary does it)
    stays within maximumNesting levels and within its text. Blocks that the framework would not
    read as XML at all are admitted: they change nothing either way.
*/
bool admits (const void* data, int sizeInBytes);
} // namespace StateReaderGuard
