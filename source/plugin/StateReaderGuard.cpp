#include "StateReaderGuard.h"

// The steps below are those of this version's XML reader; the build asks for it too.
static_assert (JUCE_MAJOR_VERSION == 7 && JUCE_MINOR_VERSION == 0 && JUCE_BUILDNUMBER == 5,
               "StateReaderGuard follows the XML reader of JUCE 7.0.5: check it against this version's first");

namespace StateReaderGuard
{
namespace
{
constexpr juce::uint32 binaryXmlMagic = 0x21324356;

/** The reader steps over a multi-byte character without looking at the bytes it skips, while its
    searches look at them, and it steps back over every continuation byte before it: where the
    bytes are not whole characters these disagree, and the reader lands past the end of its text
    or goes back and forth for ever. Up to the first zero byte, where the reader's text ends, every
    lead byte must be followed by its continuation bytes, and no continuation byte stand alone.
*/
bool hasWholeCharacters (const juce::uint8* text, size_t length)
{
    for (size_t i = 0; i < length && text[i] != 0;)
    {
        const auto lead = text[i];

        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        if (lead < 0xc0)
            return false;

        const size_t continuations = lead >= 0xf0 ? 3 : (lead >= 0xe0 ? 2 : 1);

        for (size_t j = 1; j <= continuations; ++j)
            if (i + j >= length || (text[i + j] & 0xc0) != 0x80)
                return false;

        i += continuations + 1;
    }

    return true;
}

// The reader's own table of the characters of names, and its rule beyond the table.
bool isIdentifierChar (juce::juce_wchar c)
{
    static const juce::uint32 legalChars[] = { 0, 0x7ff6000, 0x87fffffe, 0x7fffffe, 0 };

    if ((int) c < (int) juce::numElementsInArray (legalChars) * 32)
        return (legalChars[(size_t) c >> 5] & (juce::uint32) (1 << (c & 31))) != 0;

    return juce::CharacterFunctions::isLetterOrDigit (c) || c == '_' || c == '-' || c == ':' || c == '.';
}

juce::String::CharPointerType endOfToken (juce::String::CharPointerType p)
{
    while (isIdentifierChar (*p))
        ++p;

    return p;
}

/** XmlDocument's reading of one document, step for step as the framework takes it (its
    comments name the framework's functions), keeping only what decides how deep it goes, where
    it reads and whether it returns the document. The reader does not stop at an error: it reads
    on, and each error it reports sets or clears one flag (setLastError: a fatal one sets it, one
    it carries on from clears it), which decides at the end whether the document is returned. A
    document it does not return is refused, as it restores nothing either way.
*/
class ReaderSteps
{
public:
    /** The text with every byte of the block, zero bytes too, up to its last zero at textEnd. */
    ReaderSteps (juce::String::CharPointerType text, const char* textEnd)
        : input (text)
        , blockStart (text.getAddress())
        , blockEnd (textEnd)
    {
    }

    bool admit()
    {
        // parseDocumentElement: an empty text and a malformed header end the reading at once.
        if (input.isEmpty() || ! parseHeader())
            return true;

        if (! parseDocumentType())
            return false;

        switch (readTag())
        {
            case Tag::open:
                return readContent() && ! errorOccurred;
            case Tag::closed:
                return ! errorOccurred;
            case Tag::none:
                return true;
            case Tag::nameMissing:
            case Tag::refused:
                return false;
        }

        return false;
    }

private:
    enum class Tag
    {
        none,        // no element here: readNextElement returns nothing
        nameMissing, // a '<' without a name: a fatal error, and readNextElement returns nothing
        closed,      // an element without children
        open,        // an element whose children follow
        refused,     // a step outside the text
    };

    enum class Entity
    {
        text,      // an ordinary character or name
        elements,  // a name that starts with '<': the reader reads it as elements
        unmatched, // text that runs into the end: a fatal error, and the element's reading ends
        refused,   // a step outside the text
    };

    //==============================================================================
    juce::String::CharPointerType input;
    const char* const blockStart;
    const char* const blockEnd;
    bool outOfData = false;
    bool errorOccurred = false;
    int depth = 0;

    // readChildElements reads an entity whose text starts with '<' as elements, with the text as
    // its input. That text holds no ';', so no entity inside it does the same: one frame at most.
    juce::String entityText;
    juce::String::CharPointerType inputBeforeEntity { nullptr };
    bool outOfDataBeforeEntity = false;
    int entityDepth = -1;

    //==============================================================================
    juce::juce_wchar readNextChar()
    {
        auto c = input.getAndAdvance();

        if (c == 0)
        {
            outOfData = true;
            --input;
        }

        return c;
    }

    void skipNextWhiteSpace()
    {
        for (;;)
        {
            input.incrementToEndOfWhitespace();

            if (input.isEmpty())
            {
                outOfData = true;
                break;
            }

            if (*input == '<')
            {
                if (input[1] == '!' && input[2] == '-' && input[3] == '-')
                {
                    input += 4;
                    const auto closeComment = input.indexOf (juce::CharPointer_ASCII ("-->"));

                    if (closeComment < 0)
                    {
                        outOfData = true;
                        break;
                    }

                    input += closeComment + 3;
                    continue;
                }

                if (input[1] == '?')
                {
                    input += 2;
                    const auto closeBracket = input.indexOf (juce::CharPointer_ASCII ("?>"));

                    if (closeBracket < 0)
                    {
                        outOfData = true;
                        break;
                    }

                    input += closeBracket + 2;
                    continue;
                }
            }

            break;
        }
    }

    bool parseHeader()
    {
        skipNextWhiteSpace();

        if (juce::CharacterFunctions::compareUpTo (input, juce::CharPointer_ASCII ("<?xml"), 5) == 0)
        {
            const auto headerEnd = juce::CharacterFunctions::find (input, juce::CharPointer_ASCII ("?>"));

            if (headerEnd.isEmpty())
                return false;

            input = headerEnd + 2;
            skipNextWhiteSpace();
        }

        return true;
    }

    /** parseDTD. Entities come only from a declaration's internal subset (in brackets); with
        them the reader's expansion recurses without end on an entity that names itself, so a
        document that declares any is refused.
    */
    bool parseDocumentType()
    {
        if (juce::CharacterFunctions::compareUpTo (input, juce::CharPointer_ASCII ("<!DOCTYPE"), 9) != 0)
            return true;

        input += 9;
        const auto start = input;

        for (int n = 1; n > 0;)
        {
            const auto c = readNextChar();

            if (outOfData)
                return true; // malformed: the reader stops here

            if (c == '<')
                ++n;
            else if (c == '>')
                --n;
        }

        return ! juce::String (start, input - 1).containsChar ('[');
    }

    /** readNextElement, up to where it reads the children. */
    Tag readTag()
    {
        skipNextWhiteSpace();

        if (outOfData || *input != '<')
            return Tag::none;

        ++input;
        auto tokenEnd = endOfToken (input);

        if (tokenEnd == input)
        {
            skipNextWhiteSpace();
            tokenEnd = endOfToken (input);

            if (tokenEnd == input)
            {
                errorOccurred = true; // tag name missing
                return Tag::nameMissing;
            }
        }

        input = tokenEnd;

        for (;;)
        {
            skipNextWhiteSpace();
            const auto c = *input;

            if (c == '/' && input[1] == '>')
            {
                input += 2;
                return Tag::closed;
            }

            if (c == '>')
            {
                ++input;
                return Tag::open;
            }

            if (isIdentifierChar (c))
            {
                input = endOfToken (input);
                skipNextWhiteSpace();

                if (readNextChar() != '=')
                {
                    errorOccurred = true; // expected '='
                    return Tag::closed;
                }

                skipNextWhiteSpace();
                const auto quote = *input;

                if (quote == '"' || quote == '\'')
                {
                    if (! readQuotedString())
                        return Tag::refused;

                    continue;
                }

                // An '=' without a quote ends the element, without an error.
                return Tag::closed;
            }

            if (! outOfData)
                errorOccurred = true; // illegal character

            return Tag::closed;
        }
    }

    bool readQuotedString()
    {
        const auto quote = readNextChar();

        while (! outOfData)
        {
            const auto c = readNextChar();

            if (c == quote)
                break;

            --input;

            if (c == '&')
            {
                if (readEntity() == Entity::refused)
                    return false;

                continue;
            }

            for (;;)
            {
                const auto character = *input;

                if (character == quote)
                {
                    ++input;
                    return true;
                }

                if (character == '&')
                    break;

                if (character == 0)
                {
                    errorOccurred = true; // unmatched quotes
                    outOfData = true;
                    return true;
                }

                ++input;
            }
        }

        return true;
    }

    /** readEntity, with the input at the '&'. Without declared entities a name expands to itself,
        as an unknown entity. Its errors are all ones the reader carries on from.
    */
    Entity readEntity()
    {
        ++input;

        for (const auto* predefined : { "amp;", "quot;", "apos;", "lt;", "gt;" })
        {
            const auto length = (int) std::strlen (predefined);

            if (input.compareIgnoreCaseUpTo (juce::CharPointer_ASCII (predefined), length) == 0)
            {
                input += length;
                return Entity::text;
            }
        }

        if (*input == '#')
        {
            ++input;

            if (*input == 'x' || *input == 'X')
            {
                ++input;
                int numChars = 0;

                while (input[0] != ';')
                {
                    if (juce::CharacterFunctions::getHexDigitValue (input[0]) < 0 || ++numChars > 8)
                    {
                        errorOccurred = false; // illegal escape sequence
                        break;
                    }

                    ++input;
                }

                // The reader steps over whatever ended the escape, a zero byte too. Past the block's
                // last one (or an entity's) it leaves its text; past one inside the block it reads
                // on through the bytes that follow, which must then be whole characters too.
                if (input.isEmpty())
                {
                    const auto* zero = input.getAddress();

                    if (zero < blockStart || zero >= blockEnd)
                        return Entity::refused;

                    ++input;
                    return hasWholeCharacters (reinterpret_cast<const juce::uint8*> (zero + 1), (size_t) (blockEnd - zero - 1)) ? Entity::text
                                                                                                                                : Entity::refused;
                }

                ++input;
            }
            else if (input[0] >= '0' && input[0] <= '9')
            {
                for (int numChars = 0;;)
                {
                    const auto c = input[0];

                    if (c == 0)
                    {
                        errorOccurred = false; // unexpected end of input
                        return Entity::text;
                    }

                    if (c == ';')
                        break;

                    if (++numChars > 12)
                    {
                        errorOccurred = false; // illegal escape sequence
                        break;
                    }

                    ++input;
                }

                ++input;
            }
            else
            {
                errorOccurred = false; // illegal escape sequence
            }

            return Entity::text;
        }

        const auto nameStart = input;
        const auto semicolon = input.indexOf ((juce::juce_wchar) ';');

        if (semicolon < 0)
        {
            outOfData = true;
            return Entity::text;
        }

        input += semicolon + 1;
        errorOccurred = false; // unknown entity
        entityText = juce::String (nameStart, (size_t) semicolon);
        return entityText.startsWithChar ('<') && entityText[1] != 0 ? Entity::elements : Entity::text;
    }

    //==============================================================================
    /** readChildElements and what it calls, from the root's children to the root's end. Each
        level the reader would recurse into is a count here.
    */
    bool readContent()
    {
        depth = 1;
        bool inText = false;
        auto textStart = input;

        for (;;)
        {
            if (depth > maximumNesting)
                return false;

            if (depth == entityDepth)
            {
                // The loop over an entity's elements, at the level of the text that names it.
                const auto tag = readTag();

                if (tag == Tag::refused)
                    return false;

                if (tag == Tag::open)
                {
                    ++depth;
                    inText = false;
                }
                else if (tag == Tag::none || tag == Tag::nameMissing)
                {
                    input = inputBeforeEntity;
                    outOfData = outOfDataBeforeEntity;
                    entityDepth = -1;
                    inText = true;
                }

                continue;
            }

            if (inText)
            {
                switch (readText())
                {
                    case Entity::refused:
                        return false;
                    case Entity::unmatched:
                        inText = false;

                        if (--depth == 0)
                            return true;

                        break;
                    case Entity::elements:
                        if (entityDepth >= 0)
                            return false; // cannot happen: the entity's text holds no ';'

                        inputBeforeEntity = input;
                        outOfDataBeforeEntity = outOfData;
                        input = entityText.getCharPointer();
                        outOfData = false;
                        entityDepth = depth;
                        break;
                    case Entity::text:
                        // After a processing instruction, text makes the reader go back to the
                        // instruction and round again, for ever.
                        if (input == textStart)
                            return false;

                        inText = false;
                        break;
                }

                continue;
            }

            const auto beforeWhiteSpace = input;
            skipNextWhiteSpace();

            if (outOfData)
            {
                // Unmatched tags: each level the reader is in ends on it in turn.
                errorOccurred = true;

                if (--depth == 0)
                    return true;

                continue;
            }

            if (*input != '<')
            {
                input = beforeWhiteSpace;
                textStart = input;
                inText = true;
                continue;
            }

            const auto next = input[1];

            if (next == '/')
            {
                const auto closeTag = input.indexOf ((juce::juce_wchar) '>');

                if (closeTag >= 0)
                    input += closeTag + 1;

                if (--depth == 0)
                    return true;

                continue;
            }

            if (next == '!' && juce::CharacterFunctions::compareUpTo (input + 2, juce::CharPointer_ASCII ("[CDATA["), 7) == 0)
            {
                input += 9;

                for (;;)
                {
                    if (input.isEmpty())
                    {
                        errorOccurred = true; // unterminated CDATA section
                        outOfData = true;
                        break;
                    }

                    if (*input == ']' && input[1] == ']' && input[2] == '>')
                    {
                        input += 3;
                        break;
                    }

                    ++input;
                }

                continue;
            }

            const auto tag = readTag();

            if (tag == Tag::refused || tag == Tag::none)
                return false; // none cannot happen: the input is at a '<'

            // Without an element the reader leaves this level where the name should have been.
            if (tag == Tag::nameMissing && --depth == 0)
                return true;

            if (tag == Tag::open)
                ++depth;
        }
    }

    Entity unmatched()
    {
        errorOccurred = true;
        outOfData = true;
        return Entity::unmatched;
    }

    /** The character block of readChildElements, up to the '<' that ends it (Entity::text) or
        an entity read as elements, after which it goes on.
    */
    Entity readText()
    {
        for (;;)
        {
            const auto c = *input;

            if (c == '<')
            {
                if (input[1] == '!' && input[2] == '-' && input[3] == '-')
                {
                    input += 4;
                    const auto closeComment = input.indexOf (juce::CharPointer_ASCII ("-->"));

                    if (closeComment < 0)
                        return unmatched(); // unterminated comment

                    input += closeComment + 3;
                    continue;
                }

                return Entity::text;
            }

            if (c == 0)
                return unmatched(); // unmatched tags

            if (c == '&')
            {
                const auto entity = readEntity();

                if (entity != Entity::text)
                    return entity;

                continue;
            }

            for (;; ++input)
            {
                const auto nextChar = *input;

                if (nextChar == '\r' && input[1] == '\n')
                    continue;

                if (nextChar == '<' || nextChar == '&')
                    break;

                if (nextChar == 0)
                    return unmatched(); // unmatched tags
            }
        }
    }
};
} // namespace

bool admits (const void* data, int sizeInBytes)
{
    // The framing that AudioProcessor::getXmlFromBinary reads; what it does not read as XML is
    // harmless.
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != binaryXmlMagic)
        return true;

    const auto stringLength = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));

    if (stringLength <= 0)
        return true;

    const auto* text = static_cast<const char*> (data) + 8;
    const auto length = juce::jmin (sizeInBytes - 8, stringLength);

    if (! hasWholeCharacters (reinterpret_cast<const juce::uint8*> (text), (size_t) length))
        return false;

    // fromUTF8 keeps every byte, zero bytes too, with one more zero after them.
    const auto copy = juce::String::fromUTF8 (text, length);

    if (copy.isEmpty())
        return true;

    return ReaderSteps (copy.getCharPointer(), copy.getCharPointer().getAddress() + length).admit();
}
} // namespace StateReaderGuard
