// The form-data writer.
#include <charconv>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "platform/core/classes.h"
#include "platform/core/formdata.h"

#include "platform/core/utf8.h"
#include "platform/core/streams.h"
#include "platform/core/typinfo.h"
#include "platform/core/types.h"

namespace lx {

namespace {

// Longest run of encoded string text on one line; longer strings continue with '+'.
constexpr std::size_t StringChunk = 64;
// Bytes of binary data per line.
constexpr std::size_t BytesPerLine = 32;

std::string Indent(int Level) { return std::string(static_cast<std::size_t>(Level) * 2, ' '); }

// Next code point of UTF-8 text; a byte that starts no valid sequence counts as itself.
std::uint32_t NextCodePoint(std::string_view S, std::size_t& I) {
  char32_t Code;
  DecodeUtf8(S, I, Code);
  return Code;
}

// The string as quoted runs of printable ASCII and #codes for everything else, in pieces of
// about StringChunk characters.
std::vector<std::string> EncodeString(std::string_view S) {
  std::vector<std::string> Pieces(1);
  bool InQuote = false;
  std::size_t I = 0;
  while (I < S.size()) {
    const std::uint32_t Code = NextCodePoint(S, I);
    const bool Printable = Code >= 0x20 && Code < 0x7F;
    const std::string Token = !Printable     ? "#" + std::to_string(Code)
                              : Code == '\'' ? std::string("''")
                                             : std::string(1, static_cast<char>(Code));
    // Two more for the quotes that may open and close around the token.
    if (!Pieces.back().empty() && Pieces.back().size() + Token.size() + 2 > StringChunk) {
      if (InQuote) Pieces.back() += '\'';
      InQuote = false;
      Pieces.emplace_back();
    }
    if (Printable != InQuote) {
      Pieces.back() += '\'';
      InQuote = Printable;
    }
    Pieces.back() += Token;
  }
  if (InQuote) Pieces.back() += '\'';
  if (Pieces.back().empty()) Pieces.back() = "''";
  return Pieces;
}

std::string FormatFloat(double X) {
  char Buf[64];
  const auto Res = std::to_chars(Buf, Buf + sizeof Buf, X);
  std::string S(Buf, Res.ptr);
  if (S.find_first_of(".e") == std::string::npos) S += ".0";
  return S;
}

// How references are named: relative to a context component, or to the root.
using TNamer = std::function<std::optional<std::string>(TComponent*)>;

// The dotted path from Base down to Target through owners; none when Target is not below Base
// or a name on the way is empty.
std::optional<std::string> PathBelow(TComponent* Base, TComponent* Target) {
  std::string Path;
  for (TComponent* C = Target; C != nullptr; C = C->Owner()) {
    if (C == Base) return Path;
    if (C->Name().empty()) return std::nullopt;
    Path = Path.empty() ? C->Name() : C->Name() + "." + Path;
  }
  return std::nullopt;
}

class TFormWriter {
 public:
  explicit TFormWriter(TComponent* Root) : FRoot(Root) {}

  std::string Run() {
    std::string Out;
    WriteObject(FRoot, nullptr, "object", 0, nullptr, nullptr, Out);
    return Out;
  }

 private:
  // Root naming: what the reader resolves.
  std::optional<std::string> RootName(TComponent* Target) const {
    if (Target == FRoot) {
      if (FRoot->Name().empty()) return std::nullopt;
      return FRoot->Name();
    }
    auto Path = PathBelow(FRoot, Target);
    if (!Path || Path->empty()) return std::nullopt;
    return Path;
  }

  // Naming for comparing a frame instance with its ancestor: inside the context, relative to it.
  TNamer ContextNamer(TComponent* Context) const {
    return [this, Context](TComponent* Target) -> std::optional<std::string> {
      if (Target == Context) return std::string("<self>");
      if (auto Path = PathBelow(Context, Target)) return Path;
      return RootName(Target);
    };
  }

  // The components written inside C: for the root and frame instances the owned ones without
  // another parent, then what GetChildren lists, if owned by the root or by the frame instance
  // being written (components of a frame that is not inline come from its own data).
  std::vector<TComponent*> ChildrenOf(TComponent* C, TComponent* Inline) const {
    std::vector<TComponent*> List;
    std::unordered_set<TComponent*> Seen;
    if (C == FRoot || C->HasState(csInline)) {
      for (int I = 0; I < C->ComponentCount(); ++I) {
        TComponent* Child = C->Components(I);
        TComponent* Parent = Child->HasParent() ? Child->GetParentComponent() : nullptr;
        if ((Parent == nullptr || Parent == C) && Seen.insert(Child).second) List.push_back(Child);
      }
    }
    std::vector<TComponent*> More;
    C->GetChildren(More, FRoot);
    for (TComponent* Child : More) {
      if (Child == nullptr || Child == C) continue;
      if (Child->Owner() != FRoot && (Inline == nullptr || Child->Owner() != Inline)) continue;
      if (Seen.insert(Child).second) List.push_back(Child);
    }
    return List;
  }

  // Writes C; Ancestor is its counterpart in the frame it comes from (its values are the
  // defaults). InlineRoot/AncestorRoot: the innermost frame instance being written and the
  // ancestor instance its components are compared with.
  void WriteObject(TComponent* C, TComponent* Ancestor, const char* Keyword, int Level,
                   TComponent* InlineRoot, TComponent* AncestorRoot, std::string& Out) {
    if (!FWritten.insert(C).second) return;  // a component listed twice, or a cycle
    struct TWriting {
      TComponent* C;
      explicit TWriting(TComponent* X) : C(X) { C->SetComponentState(csWriting); }
      ~TWriting() { C->ClearComponentState(csWriting); }
    } Writing(C);

    // A frame instance is compared with a fresh instance of its class (or, inside another
    // frame, with that frame's own instance), and so are the frame's components below it.
    std::unique_ptr<TComponent> Fresh;
    TComponent* ChildInline = InlineRoot;
    TComponent* ChildAncestorRoot = AncestorRoot;
    if (C != FRoot && C->HasState(csInline)) {
      if (Ancestor == nullptr) {
        if (const TClassInfo* Info = FindClass(C->ClassName())) {
          Fresh.reset(Info->Create(nullptr));
          Ancestor = Fresh.get();
        }
      }
      ChildInline = C;
      ChildAncestorRoot = Ancestor;
    }

    std::string Body;
    const TNamer Namer = Ancestor != nullptr ? ContextNamer(ChildInline) : TNamer();
    const TNamer AncNamer = Ancestor != nullptr ? ContextNamer(ChildAncestorRoot) : TNamer();
    WriteProperties(*C, Ancestor, "", Level + 1, Namer, AncNamer, TNamer(), Body);

    for (TComponent* Child : ChildrenOf(C, ChildInline)) {
      TComponent* ChildAncestor = nullptr;
      if (ChildAncestorRoot != nullptr && Child->Owner() == ChildInline && !Child->Name().empty()) {
        ChildAncestor = ChildAncestorRoot->FindComponent(Child->Name());
        if (ChildAncestor != nullptr && ChildAncestor->ClassName() != Child->ClassName()) {
          ChildAncestor = nullptr;
        }
      }
      const char* ChildKeyword = ChildAncestor != nullptr    ? "inherited"
                                 : Child->HasState(csInline) ? "inline"
                                                             : "object";
      std::string Text;
      WriteObject(Child, ChildAncestor, ChildKeyword, Level + 1, ChildInline, ChildAncestorRoot,
                  Text);
      Body += Text;
    }

    // An inherited component that differs in nothing is left out.
    if (std::string_view(Keyword) == "inherited" && Body.empty()) return;
    Out += Indent(Level) + Keyword + " ";
    Out += C->Name().empty() ? C->ClassName() : C->Name() + ": " + C->ClassName();
    Out += "\n" + Body + Indent(Level) + "end\n";
  }

  // Writes the stored properties of Obj that differ from Ancestor's (comparing references
  // named by Namer and AncNamer), or without ancestor those that differ from their defaults.
  // OutNamer names the references written (null: by root).
  void WriteProperties(TPersistent& Obj, TPersistent* Ancestor, const std::string& Prefix,
                       int Level, const TNamer& Namer, const TNamer& AncNamer,
                       const TNamer& OutNamer, std::string& Out) {
    const TClassProps* Props = ClassPropsOf(Obj);
    if (Props == nullptr) return;
    for (const TPropInfo* P : Props->Properties()) {
      if (!P->IsStored(Obj)) continue;
      if (P->Kind == tkClass) {
        TPersistent* Sub = P->GetObject(Obj);
        if (Sub == nullptr) continue;
        TPersistent* AncSub = Ancestor != nullptr ? P->GetObject(*Ancestor) : nullptr;
        WriteProperties(*Sub, AncSub, Prefix + P->Name + ".", Level, Namer, AncNamer, OutNamer,
                        Out);
        continue;
      }
      if (P->IsReadOnly()) continue;
      if (Ancestor != nullptr) {
        if (ValueText(Obj, *P, Level, Namer) == ValueText(*Ancestor, *P, Level, AncNamer)) continue;
      } else if (P->IsDefaultValue(Obj)) {
        continue;
      }
      const std::optional<std::string> Text = ValueText(Obj, *P, Level, OutNamer);
      if (!Text) continue;
      Out += Indent(Level) + Prefix + P->Name + " =";
      if (Text->empty() || (*Text)[0] != '\n') Out += ' ';
      Out += *Text + "\n";
    }
  }

  std::string StringText(const std::string& S, int Level) const {
    const std::vector<std::string> Pieces = EncodeString(S);
    if (Pieces.size() == 1) return Pieces[0];
    std::string Text;
    for (std::size_t I = 0; I < Pieces.size(); ++I) {
      Text += "\n" + Indent(Level + 1) + Pieces[I];
      if (I + 1 < Pieces.size()) Text += " +";
    }
    return Text;
  }

  // The value as written (possibly several lines, the first beginning with a line break);
  // none when it cannot be written. Namer names references (null: by root).
  std::optional<std::string> ValueText(TPersistent& Obj, const TPropInfo& P, int Level,
                                       const TNamer& Namer) {
    switch (P.Kind) {
      case tkInteger: return std::to_string(P.GetOrd(Obj));
      case tkBoolean: return std::string(P.GetOrd(Obj) != 0 ? "True" : "False");
      case tkEnumeration: {
        const std::string* Name = P.Enum->NameOf(P.GetOrd(Obj));
        if (Name == nullptr) return std::nullopt;
        return *Name;
      }
      case tkSet: {
        const std::int64_t Mask = P.GetOrd(Obj);
        std::string Text = "[";
        for (const auto& [Name, Bits] : P.Enum->Values()) {
          if (Bits != 0 && (Mask & Bits) == Bits) {
            if (Text.size() > 1) Text += ", ";
            Text += Name;
          }
        }
        return Text + "]";
      }
      case tkColor: {
        const auto Color = static_cast<TColor>(P.GetOrd(Obj));
        // The colour names are registered with the painting classes.
        const TEnumInfo* Names = FindEnumType("TColor");
        if (const std::string* Name = Names != nullptr ? Names->NameOf(Color) : nullptr)
          return *Name;
        return std::to_string(Color);
      }
      case tkFloat: {
        const double X = P.GetFloat(Obj);
        if (!std::isfinite(X)) return std::nullopt;
        return FormatFloat(X);
      }
      case tkString: return StringText(P.GetStr(Obj), Level);
      case tkStrings: {
        const std::vector<std::string> Lines = P.GetStrings(Obj);
        if (Lines.empty()) return std::string("()");
        std::string Text = "(";
        for (const std::string& Line : Lines) {
          // A long line keeps its '+' pieces on following lines.
          const std::vector<std::string> Pieces = EncodeString(Line);
          for (std::size_t I = 0; I < Pieces.size(); ++I) {
            Text += "\n" + Indent(Level + 1) + Pieces[I];
            if (I + 1 < Pieces.size()) Text += " +";
          }
        }
        return Text + ")";
      }
      case tkComponent: {
        TComponent* Target = P.GetComponent(Obj);
        if (Target == nullptr) return std::string("nil");
        return Namer ? Namer(Target) : RootName(Target);
      }
      case tkEvent: {
        const std::string Name = P.GetEventName(Obj);
        return Name.empty() ? std::string("nil") : Name;
      }
      case tkCollection: {
        TCollection* Coll = P.GetCollection(Obj);
        if (Coll == nullptr) return std::nullopt;
        if (Coll->Count() == 0) return std::string("<>");
        std::string Text = "<";
        for (int I = 0; I < Coll->Count(); ++I) {
          TCollectionItem* Item = Coll->Items(I);
          Text += "\n" + Indent(Level + 1) + "item\n";
          WriteProperties(*Item, nullptr, "", Level + 2, TNamer(), TNamer(), Namer, Text);
          Text += Indent(Level + 1) + "end";
        }
        return Text + ">";
      }
      case tkBinary: {
        if (!P.HasData(Obj)) return std::nullopt;
        TMemoryStream Stream;
        P.WriteData(Obj, Stream);
        const std::vector<std::uint8_t>& Bytes = Stream.Data();
        static const char* const Hex = "0123456789ABCDEF";
        std::string Text = "{";
        for (std::size_t I = 0; I < Bytes.size(); ++I) {
          if (I % BytesPerLine == 0) Text += "\n" + Indent(Level + 1);
          Text += Hex[Bytes[I] >> 4];
          Text += Hex[Bytes[I] & 15];
        }
        return Text + "}";
      }
      case tkClass: break;
    }
    return std::nullopt;
  }

  TComponent* FRoot;
  std::unordered_set<TComponent*> FWritten;
};

}  // namespace

std::string WriteComponentText(TComponent* Root) {
  if (Root == nullptr) throw EStreamError("No component to write");
  return TFormWriter(Root).Run();
}

}  // namespace lx
