// Form data: any input reads, or raises EFormDataError and leaves nothing behind; what reads
// writes back to text that reads again and writes the same text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/classes.h"
#include "platform/core/collections.h"
#include "platform/core/formdata.h"
#include "platform/core/streams.h"
#include "platform/core/typinfo.h"
#include "platform/graphics/colors.h"
#include "platform/graphics/graphics.h"

namespace lx {
namespace {

// Counts the live TFzThing (frames included) and TFzForm objects: each constructor adds one and
// each destructor takes one away. It must be back at zero after a refused read and after the root
// is freed.
int GLive = 0;

enum TFzMode { fzOne, fzTwo, fzThree };

// A persistent sub-object with an integer and raw bytes, published as Style on both items and
// things.
class TFzStyle : public TPersistent {
 public:
  LX_CLASS(TFzStyle)
  int Size = 8;
  std::vector<std::uint8_t> Data;
};

class TFzThing;

// A collection item that carries a component reference and a nested sub-object, so that the reader
// has to resolve names inside collections.
class TFzItem : public TCollectionItem {
 public:
  LX_CLASS(TFzItem)
  explicit TFzItem(TCollection* C) : TCollectionItem(C) {}
  int Tag = 0;
  std::string Text;
  TFzThing* Target = nullptr;
  TFzStyle Style;
};

// A component with one published property of each kind, and with its own parent and child links
// kept beside the ownership by AOwner.
class TFzThing : public TComponent {
 public:
  LX_CLASS(TFzThing)
  explicit TFzThing(TComponent* AOwner = nullptr)
      : TComponent(AOwner), Items(TCollection::ItemClassOf<TFzItem>(), this) {
    ++GLive;
  }
  // Unlinks from its parent and clears its children's back pointers, so no side keeps a pointer to
  // a freed thing, whichever is freed first.
  ~TFzThing() override {
    SetParentComponent(nullptr);
    for (TFzThing* Child : Children) Child->Parent = nullptr;
    --GLive;
  }

  // Goes through SetComponentReference rather than a plain store; Notification below clears Buddy
  // when that component is removed.
  void SetBuddy(TFzThing* V) { SetComponentReference(Buddy, V); }
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override { return Parent; }
  // Leaves the old parent's Children before joining the new one. A value that is not a TFzThing
  // makes dynamic_cast give null, so the thing ends with no parent.
  void SetParentComponent(TComponent* Value) override {
    if (Parent != nullptr) std::erase(Parent->Children, this);
    Parent = dynamic_cast<TFzThing*>(Value);
    if (Parent != nullptr) Parent->Children.push_back(this);
  }
  // Children are listed in the order they joined.
  void GetChildren(std::vector<TComponent*>& List, TComponent* /*Root*/) const override {
    List.insert(List.end(), Children.begin(), Children.end());
  }

  int Count = 0;
  double Ratio = 0;
  std::string Caption;
  TFzMode Mode = fzOne;
  std::uint8_t Flags = 0;
  TColor Color = clWindow;
  bool Active = false;
  TFzThing* Buddy = nullptr;
  TFzStyle Style;
  TFont Font;
  TPicture Picture;
  TCollection Items;
  std::vector<std::uint8_t> Blob;
  std::vector<std::string> Lines;
  TNotifyEvent OnPing;
  TFzThing* Parent = nullptr;
  std::vector<TFzThing*> Children;

 protected:
  // Clearing Buddy on removal keeps it from naming a freed component when the form is written or
  // freed.
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == Buddy) Buddy = nullptr;
  }
};

// A root class whose published methods give OnPing handler names to resolve.
class TFzForm : public TComponent {
 public:
  LX_CLASS(TFzForm)
  explicit TFzForm(TComponent* AOwner = nullptr) : TComponent(AOwner) { ++GLive; }
  ~TFzForm() override { --GLive; }
  void Ping(TObject* /*Sender*/) {}
  void Pong(TObject* /*Sender*/) {}
};

// Its constructor reads its own text, so it arrives with Inner and Inner2 already built. Inner's
// Buddy names Inner2 ahead of its declaration, and its OnPing names FramePing.
class TFzFrame : public TFzThing {
 public:
  LX_CLASS(TFzFrame)
  explicit TFzFrame(TComponent* AOwner = nullptr) : TFzThing(AOwner) {
    ReadRootComponentText(this,
                          "object FzFrame: TFzFrame\n"
                          "  Caption = 'frame'\n"
                          "  object Inner: TFzThing\n"
                          "    Count = 3\n"
                          "    Buddy = Inner2\n"
                          "    OnPing = FramePing\n"
                          "  end\n"
                          "  object Inner2: TFzThing\n"
                          "  end\n"
                          "end\n");
  }
  void FramePing(TObject* /*Sender*/) {}
};

// Field and Store make getter and setter lambdas from a member pointer, for the Published
// builders.
template <class T, class M>
auto Field(M T::*Member) {
  return [Member](T& O) -> const M& { return O.*Member; };
}
template <class T, class M>
auto Store(M T::*Member) {
  return [Member](T& O, const M& V) { O.*Member = V; };
}

// Reads S.Size() bytes, so the stream must be at its start. An empty stream gives an empty vector
// and no read.
std::vector<std::uint8_t> AllBytes(TStream& S) {
  std::vector<std::uint8_t> Bytes(static_cast<std::size_t>(S.Size()));
  if (!Bytes.empty()) S.ReadBuffer(Bytes.data(), static_cast<std::int64_t>(Bytes.size()));
  return Bytes;
}

// Publishes every test class and its properties. It returns true so that a function-local static
// can run it once.
bool Register() {
  RegisterClass<TFzThing>("TFzThing");
  RegisterClass<TFzForm>("TFzForm");
  RegisterClass<TFzFrame>("TFzFrame");
  const TEnumInfo& Modes = EnumType("TFzMode", {"fzOne", "fzTwo", "fzThree"});
  const TEnumInfo& Flags = SetType("TFzFlags", {{"ffA", 1}, {"ffB", 2}, {"ffC", 4}});
  Published<TFzStyle>("TFzStyle")
      .Integer("Size", Field(&TFzStyle::Size), Store(&TFzStyle::Size), 8)
      .Binary(
          "Data",
          [](TFzStyle& S, TStream& In) {
            // A reader that raises partway through checks that such a failure also frees what was
            // built.
            std::vector<std::uint8_t> Bytes = AllBytes(In);
            // Data that a picture would refuse.
            if (!Bytes.empty() && Bytes[0] == 0xFF) throw EInvalidGraphic("bad data");
            S.Data = std::move(Bytes);
          },
          [](TFzStyle& S, TStream& Out) {
            Out.WriteBuffer(S.Data.data(), static_cast<std::int64_t>(S.Data.size()));
          },
          [](TFzStyle& S) { return !S.Data.empty(); });
  Published<TFzItem>("TFzItem")
      .Integer("Tag", Field(&TFzItem::Tag), Store(&TFzItem::Tag), 0)
      .String("Text", Field(&TFzItem::Text), Store(&TFzItem::Text))
      .Component("Target", Field(&TFzItem::Target), Store(&TFzItem::Target))
      .Object("Style", [](TFzItem& I) { return &I.Style; });
  Published<TFzThing>("TFzThing")
      .Parent("TComponent")
      .Integer("Count", Field(&TFzThing::Count), Store(&TFzThing::Count), 0)
      .Float("Ratio", Field(&TFzThing::Ratio), Store(&TFzThing::Ratio))
      .String("Caption", Field(&TFzThing::Caption), Store(&TFzThing::Caption))
      .Enum("Mode", Field(&TFzThing::Mode), Store(&TFzThing::Mode), Modes, fzOne)
      .Set("Flags", Field(&TFzThing::Flags), Store(&TFzThing::Flags), Flags)
      .Color("Color", Field(&TFzThing::Color), Store(&TFzThing::Color), clWindow)
      .Boolean("Active", Field(&TFzThing::Active), Store(&TFzThing::Active), false)
      .Component("Buddy", Field(&TFzThing::Buddy), &TFzThing::SetBuddy)
      .Object("Style", [](TFzThing& T) { return &T.Style; })
      .Object("Font", [](TFzThing& T) { return &T.Font; })
      .Object("Picture", [](TFzThing& T) { return &T.Picture; })
      .Collection("Items", [](TFzThing& T) { return &T.Items; })
      .Binary(
          "Blob", [](TFzThing& T, TStream& In) { T.Blob = AllBytes(In); },
          [](TFzThing& T, TStream& Out) {
            Out.WriteBuffer(T.Blob.data(), static_cast<std::int64_t>(T.Blob.size()));
          },
          [](TFzThing& T) { return !T.Blob.empty(); })
      .Strings("Lines", Field(&TFzThing::Lines), Store(&TFzThing::Lines))
      .Event("OnPing", Field(&TFzThing::OnPing), Store(&TFzThing::OnPing));
  Published<TFzForm>("TFzForm")
      .Parent("TComponent")
      .Method("Ping", &TFzForm::Ping)
      .Method("Pong", &TFzForm::Pong);
  Published<TFzFrame>("TFzFrame").Parent("TFzThing").Method("FramePing", &TFzFrame::FramePing);
  return true;
}

// Prints the reason and the text involved, then aborts so the fuzzer records the input.
[[noreturn]] void Fail(const char* What, const std::string& Text) {
  std::fprintf(stderr, "%s\n---\n%s---\n", What, Text.c_str());
  std::abort();
}

}  // namespace
}  // namespace lx

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  using namespace lx;
  // Registration runs on the first input only.
  static const bool Registered = Register();
  (void)Registered;
  const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
  std::unique_ptr<TComponent> Root;
  try {
    // Only EFormDataError counts as a refused input. Any other exception leaves this function and
    // stops the run.
    Root.reset(ReadComponentText(Text));
  } catch (const EFormDataError&) {
    // A read that fails midway must have freed every component it had made.
    if (GLive != 0) Fail("a failed read left components behind", std::string(Text));
    return 0;
  }
  // Written before the root is freed, and used as the reference text from here on.
  const std::string First = WriteComponentText(Root.get());
  // A root that builds its own components (a frame) cannot read its written form back as a
  // new root: its constructor already made them.
  const bool SelfBuilding = dynamic_cast<TFzFrame*>(Root.get()) != nullptr;
  Root.reset();
  // Freeing the root must free every component it owns.
  if (GLive != 0) Fail("freeing the form left components behind", First);
  if (SelfBuilding) return 0;
  std::unique_ptr<TComponent> Again;
  try {
    // Text this writer produced must read back; failing here is reported, not treated as bad
    // input.
    Again.reset(ReadComponentText(First));
  } catch (const EFormDataError& E) {
    Fail(E.what(), First);
  }
  // The input may differ from First, but the writer's own output must not change on a second
  // round.
  if (WriteComponentText(Again.get()) != First) {
    Fail("written text changed on a second round",
         First + "---\n" + WriteComponentText(Again.get()));
  }
  return 0;
}
